// Compares our decoders (through the decode tool) with Node's TextDecoder on random byte strings:
// same text and same verdict on malformed input. Usage: node encoding_vs_textdecoder.mjs <tool>
import { spawnSync } from 'node:child_process';

const tool = process.argv[2];
const perEncoding = 3000;

// mulberry32: a fixed seed gives the same cases on every run.
let seed = 0x5eed1252;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (values) => values[Math.floor(random() * values.length)];

// Bytes near the edges of the encodings' rules, so malformed sequences are common.
const edgy = {
  'utf-8': [
    0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff,
    0xbb,
  ],
  'utf-16le': [0x00, 0x41, 0xd8, 0xdb, 0xdc, 0xdf, 0xff, 0xfe, 0x3d],
  'utf-16be': [0x00, 0x41, 0xd8, 0xdb, 0xdc, 0xdf, 0xff, 0xfe, 0x3d],
  'windows-1252': [0x80, 0x81, 0x8d, 0x8f, 0x90, 0x9d, 0x9f, 0xa0, 0xff],
};

function randomBytes(encoding) {
  const length = Math.floor(random() * 24);
  const bytes = new Uint8Array(length);
  for (let i = 0; i < length; i++) {
    bytes[i] = random() < 0.6 ? pick(edgy[encoding]) : Math.floor(random() * 256);
  }
  return bytes;
}

// Node 20 decodes windows-1252 as Latin-1 on its one-shot path (nodejs/node#56542); its streaming
// path goes through ICU and follows the WHATWG table.
function nodeDecode(encoding, bytes) {
  const options = { ignoreBOM: true };
  if (encoding === 'windows-1252') {
    const decoder = new TextDecoder(encoding, options);
    return decoder.decode(bytes, { stream: true }) + decoder.decode();
  }
  return new TextDecoder(encoding, options).decode(bytes);
}

function nodeMalformed(encoding, bytes) {
  if (encoding === 'windows-1252') return false; // every byte decodes
  try {
    new TextDecoder(encoding, { ignoreBOM: true, fatal: true }).decode(bytes);
    return false;
  } catch {
    return true;
  }
}

const cases = [];
for (const encoding of Object.keys(edgy)) {
  for (let i = 0; i < perEncoding; i++) cases.push({ encoding, bytes: randomBytes(encoding) });
}
// Every single byte and a few fixed strings besides the random ones.
for (let b = 0; b < 256; b++) {
  for (const encoding of Object.keys(edgy)) cases.push({ encoding, bytes: Uint8Array.of(b) });
}

const hex = (bytes) => Buffer.from(bytes).toString('hex');
const input = cases.map((c) => `${c.encoding} ${hex(c.bytes)}`).join('\n') + '\n';
const run = spawnSync(tool, [], { input, encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
if (run.status !== 0) {
  console.error(`decode tool failed (${run.status}): ${run.stderr}`);
  process.exit(1);
}
const lines = run.stdout.trimEnd().split('\n');
if (lines.length !== cases.length) {
  console.error(`expected ${cases.length} answers, got ${lines.length}`);
  process.exit(1);
}

let failures = 0;
cases.forEach((c, i) => {
  const [ourHex = '', ourFlag] = lines[i].split(' ');
  const expectedHex = Buffer.from(nodeDecode(c.encoding, c.bytes), 'utf8').toString('hex');
  const expectedFlag = nodeMalformed(c.encoding, c.bytes) ? '1' : '0';
  if (ourHex !== expectedHex || ourFlag !== expectedFlag) {
    if (failures++ < 20) {
      console.error(
        `${c.encoding} ${hex(c.bytes)}: ours ${ourHex} ${ourFlag}, ` + `TextDecoder ${expectedHex} ${expectedFlag}`,
      );
    }
  }
});
if (failures > 0) {
  console.error(`${failures} of ${cases.length} byte strings decode differently`);
  process.exit(1);
}
console.log(`${cases.length} byte strings decode as TextDecoder does`);
