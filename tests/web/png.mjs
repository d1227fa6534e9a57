// Enough of PNG to probe a browser's screenshot: 8-bit RGB or RGBA, not interlaced.
import { inflateSync } from 'node:zlib';

export class PNG {
  static read(bytes) {
    const buffer = Buffer.from(bytes);
    if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
    let offset = 8;
    let header;
    const data = [];
    while (offset < buffer.length) {
      const length = buffer.readUInt32BE(offset);
      const type = buffer.toString('latin1', offset + 4, offset + 8);
      const chunk = buffer.subarray(offset + 8, offset + 8 + length);
      if (type === 'IHDR') {
        header = { width: chunk.readUInt32BE(0), height: chunk.readUInt32BE(4), depth: chunk[8], color: chunk[9],
                   interlace: chunk[12] };
      } else if (type === 'IDAT') {
        data.push(chunk);
      }
      offset += 12 + length;
    }
    if (!header || header.depth !== 8 || ![2, 6].includes(header.color) || header.interlace !== 0)
      throw new Error('only 8-bit RGB or RGBA PNGs without interlacing are read');
    const channels = header.color === 6 ? 4 : 3;
    return new PNG(header.width, header.height, channels, unfiltered(inflateSync(Buffer.concat(data)), header, channels));
  }

  constructor(width, height, channels, pixels) {
    Object.assign(this, { width, height, channels, pixels });
  }

  // [r, g, b] at device pixel (x, y).
  pixel(x, y) {
    const at = (y * this.width + x) * this.channels;
    return [this.pixels[at], this.pixels[at + 1], this.pixels[at + 2]];
  }
}

function unfiltered(raw, { width, height }, channels) {
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? out[y * stride + i - channels] : 0;
      const up = y > 0 ? out[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? out[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) value += paeth(left, up, upLeft);
      out[y * stride + i] = value & 0xff;
    }
  }
  return out;
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}
