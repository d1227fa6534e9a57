// The independent codec and the small remoting framer the peer check uses around it.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

// bytearray-node loads a native compression module at start-up that its AMF paths never use; the
// install skips native builds (.npmrc), so that module gets an empty stand-in.
const lzma = require.resolve('lzma-native');
require.cache[lzma] = { id: lzma, filename: lzma, loaded: true, exports: {} };

const ByteArray = require('bytearray-node');
const { ObjectEncoding } = require('bytearray-node/enums/');

// One value with the peer's fresh reference tables.
export function peerWrite(value) {
  const bytes = new ByteArray();
  bytes.objectEncoding = ObjectEncoding.AMF3;
  bytes.writeObject(value);
  return Buffer.from(bytes.buffer);
}

// The peer reads a null element of a list as a hole (its own bytes too): holes become null again.
function holesAsNull(value) {
  if (Array.isArray(value)) {
    return Array.from({ length: value.length }, (_, i) => (i in value ? holesAsNull(value[i]) : null));
  }
  if (value && typeof value === 'object' && !(value instanceof Date)) {
    return Object.fromEntries(Object.entries(value).map(([key, field]) => [key, holesAsNull(field)]));
  }
  return value;
}

// One value from buffer at offset; returns the value and the offset after it.
export function peerRead(buffer, offset = 0) {
  const bytes = new ByteArray(buffer);
  bytes.objectEncoding = ObjectEncoding.AMF3;
  bytes.position = offset;
  const value = holesAsNull(bytes.readObject());
  return { value, end: bytes.position };
}

function u16(n) {
  const b = Buffer.alloc(2);
  b.writeUInt16BE(n);
  return b;
}

function u32(n) {
  const b = Buffer.alloc(4);
  b.writeUInt32BE(n);
  return b;
}

function name(text) {
  const b = Buffer.from(text, 'utf8');
  return Buffer.concat([u16(b.length), b]);
}

function packet(version, target, response, body) {
  return Buffer.concat([u16(version), u16(0), u16(1), name(target), name(response), u32(body.length), body]);
}

// A call as the client sends it. Each argument is written by its own writeObject, so only the
// first may hold references of its own: later ones would point into the wrong tables.
export function frameCall(method, sequence, args) {
  const parts = [Buffer.from([0x0a]), u32(args.length)];
  for (const arg of args) parts.push(Buffer.from([0x11]), peerWrite(arg));
  return packet(3, `Veltrino.${method}`, `/${sequence}`, Buffer.concat(parts));
}

export function frameReply(response, value) {
  return packet(0, `${response}/onResult`, 'null', Buffer.concat([Buffer.from([0x11]), peerWrite(value)]));
}

// Reads the one-message packets the tool writes: envelope fields, the declared and the real body
// length, and the body through the peer (a list of arguments, or one value).
export function unframe(buffer) {
  let at = 0;
  const readU16 = () => { const n = buffer.readUInt16BE(at); at += 2; return n; };
  const readU32 = () => { const n = buffer.readUInt32BE(at); at += 4; return n; };
  const readName = () => { const n = readU16(); const s = buffer.toString('utf8', at, at + n); at += n; return s; };
  const version = readU16();
  const headerCount = readU16();
  const messageCount = readU16();
  const target = readName();
  const response = readName();
  const declaredLength = readU32();
  const bodyStart = at;
  let body;
  if (buffer[at] === 0x0a) {
    at += 1;
    const count = readU32();
    body = [];
    for (let i = 0; i < count; i++) {
      if (buffer[at] !== 0x11) throw new Error(`argument ${i} is not behind the AMF3 switch`);
      const read = peerRead(buffer, at + 1);
      body.push(read.value);
      at = read.end;
    }
  } else {
    if (buffer[at] !== 0x11) throw new Error('body is not behind the AMF3 switch');
    const read = peerRead(buffer, at + 1);
    body = read.value;
    at = read.end;
  }
  return { version, headerCount, messageCount, target, response, declaredLength, bodyLength: at - bodyStart,
           rest: buffer.length - at, body };
}
