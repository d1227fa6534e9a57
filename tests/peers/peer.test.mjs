// Our codec against bytearray-node, both ways: it reads what we write, we read what it writes,
// compared field by field (key order included).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';

// Exit code 77 tells ctest the check was skipped.
if (!existsSync(new URL('./node_modules/bytearray-node', import.meta.url))) {
  console.log('amf_peer_check skipped: the peer codec is not installed (npm ci --prefix tests/peers)');
  process.exit(77);
}
const tool = process.env.AMF_PEER_TOOL;
if (!tool) throw new Error('AMF_PEER_TOOL must name the amf_peer_tool binary');

const { frameCall, frameReply, peerRead, peerWrite, unframe } = await import('./peer.mjs');
const { callArguments, checkInReply, valueCases } = await import('./values.mjs');

const dir = mkdtempSync(join(tmpdir(), 'amf-peer-'));
after(() => rmSync(dir, { recursive: true, force: true }));
let fileCount = 0;

function file(contents) {
  const path = join(dir, `f${fileCount++}`);
  writeFileSync(path, contents);
  return path;
}

function ours(command, ...paths) {
  return execFileSync(tool, [command, ...paths], { encoding: 'utf8', maxBuffer: 64 << 20 });
}

// Our description of a JavaScript value: what our decoder must report for what the peer wrote.
function described(value) {
  if (value === undefined) return { undefined: null };
  if (value === null) return { null: null };
  if (typeof value === 'boolean') return { bool: value };
  if (typeof value === 'number') {
    if (Number.isInteger(value) && value >= -(2 ** 28) && value < 2 ** 28) return { int: value };
    return { double: Number.isFinite(value) ? value : String(value) };
  }
  if (typeof value === 'string') return { string: value };
  if (value instanceof Date) return { date: value.getTime() };
  if (Array.isArray(value)) return { list: value.map(described) };
  return { object: Object.entries(value).map(([key, field]) => [key, described(field)]) };
}

// deepStrictEqual ignores the order of keys; records must keep theirs.
function keyOrder(value) {
  if (Array.isArray(value)) return value.map(keyOrder);
  if (value && typeof value === 'object' && !(value instanceof Date)) {
    return Object.entries(value).map(([key, field]) => [key, keyOrder(field)]);
  }
  return null;
}

function assertSame(actual, expected) {
  assert.deepStrictEqual(actual, expected);
  assert.deepStrictEqual(keyOrder(actual), keyOrder(expected));
}

function oursEncodeValue(value) {
  const out = join(dir, `v${fileCount++}`);
  ours('encode-value', file(JSON.stringify(described(value))), out);
  return readFileSync(out);
}

describe('single values', () => {
  for (const [name, value] of valueCases) {
    test(`the peer reads ours: ${name}`, () => {
      const bytes = oursEncodeValue(value);
      const { value: read, end } = peerRead(bytes);
      assert.equal(end, bytes.length, 'the peer stopped before the end');
      assertSame(read, value);
    });

    test(`we read the peer's: ${name}`, () => {
      const report = JSON.parse(ours('decode-value', file(peerWrite(value))));
      assert.deepStrictEqual(report, described(value));
    });
  }

  test('strings repeat as references in both writers', () => {
    const value = ['shared text', 'shared text'];
    assert.deepStrictEqual(oursEncodeValue(value), peerWrite(value));
  });
});

describe('packets', () => {
  test('the peer reads our call', () => {
    const out = join(dir, 'call');
    ours('encode-request', file(JSON.stringify({ method: 'checkIn', sequence: 7, arguments: callArguments.map(described) })), out);
    const read = unframe(readFileSync(out));
    assert.equal(read.version, 3);
    assert.equal(read.headerCount, 0);
    assert.equal(read.messageCount, 1);
    assert.equal(read.target, 'Veltrino.checkIn');
    assert.equal(read.response, '/7');
    assert.equal(read.declaredLength, read.bodyLength);
    assert.equal(read.rest, 0);
    assertSame(read.body, callArguments);
  });

  test("we read the peer's call", () => {
    const report = JSON.parse(ours('decode-packet', file(frameCall('checkIn', 7, callArguments))));
    assert.deepStrictEqual(report, {
      version: 3,
      headers: [],
      messages: [{ target: 'Veltrino.checkIn', response: '/7', arguments: true, body: described(callArguments) }],
    });
  });

  test('the peer reads our reply', () => {
    const out = join(dir, 'reply');
    ours('encode-reply', file(JSON.stringify({ response: '/7', value: described(checkInReply) })), out);
    const read = unframe(readFileSync(out));
    assert.equal(read.version, 0);
    assert.equal(read.target, '/7/onResult');
    assert.equal(read.response, 'null');
    assert.equal(read.declaredLength, read.bodyLength);
    assert.equal(read.rest, 0);
    assertSame(read.body, checkInReply);
  });

  test('the peer reads our reply with each sequence encoded on its own first, as the service keeps it', () => {
    const value = described(checkInReply);
    for (const game of value.list[0].list) {
      const field = game.object.find(([key]) => key === 'beatsData');
      field[1] = { encoded: field[1] };
    }
    const out = join(dir, 'spliced');
    ours('encode-reply', file(JSON.stringify({ response: '/7', value })), out);
    const read = unframe(readFileSync(out));
    assert.equal(read.rest, 0);
    assertSame(read.body, checkInReply);
  });

  test("we read the peer's reply", () => {
    const report = JSON.parse(ours('decode-packet', file(frameReply('/7', checkInReply))));
    assert.deepStrictEqual(report.messages, [
      { target: '/7/onResult', response: 'null', arguments: false, body: described(checkInReply) },
    ]);
  });

  test('the peer reads our fault', () => {
    const out = join(dir, 'fault');
    const fault = { level: 'error', code: 'Server.Error', description: 'went wrong', details: '' };
    ours('encode-reply', file(JSON.stringify({ response: '/8', fault: true, value: described(fault) })), out);
    const read = unframe(readFileSync(out));
    assert.equal(read.target, '/8/onStatus');
    assertSame(read.body, fault);
  });
});
