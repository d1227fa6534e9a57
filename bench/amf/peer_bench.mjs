// The npm codec's throughput on the reply amf_bench wrote: node peer_bench.mjs FILE RECORDS.
// Its writer slows down with the square of the value's size (one encode of 1,000 records takes
// many minutes), so it encodes only the first ENCODE_RECORDS records; it decodes all of them.
import { readFileSync } from 'node:fs';

import { peerRead, peerWrite } from '../../tests/peers/peer.mjs';

const ENCODE_RECORDS = 10;

const [file, recordsText] = process.argv.slice(2);
const records = Number(recordsText);
const bytes = readFileSync(file);
const [games, accounts] = peerRead(bytes).value;
const slice = [games.slice(0, ENCODE_RECORDS), accounts];
const sliceBytes = peerWrite(slice).length;

function roundsPerSecond(run) {
  let rounds = 0;
  let seconds = 0;
  const start = process.hrtime.bigint();
  while (rounds < 3 || seconds < 1) {
    run();
    rounds++;
    seconds = Number(process.hrtime.bigint() - start) / 1e9;
  }
  return rounds / seconds;
}

const encode = roundsPerSecond(() => peerWrite(slice));
const decode = roundsPerSecond(() => peerRead(bytes));
console.log(JSON.stringify({
  encodeMBs: (encode * sliceBytes) / 1e6,
  encodeRecords: encode * ENCODE_RECORDS,
  decodeMBs: (decode * bytes.length) / 1e6,
  decodeRecords: decode * records,
  note: `encode measured on the first ${ENCODE_RECORDS} records`,
}));
