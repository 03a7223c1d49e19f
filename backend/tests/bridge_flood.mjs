// nex-bridge under a flood of good and bad input in one stream: every request is answered exactly
// once, every line that is not a request is refused on standard error, the process stays alive and
// its memory stays bounded (the peak is printed).
// Usage: node bridge_flood.mjs <nex-bridge> [requests]
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const bridge = process.argv[2];
const flood = Number(process.argv[3] ?? 100000);
// A 20 MB argument is held a few times over (line, value, answer); everything else is small.
// Sanitizer builds set their own bound: their shadow memory and quarantine are not the bridge's.
const PEAK_LIMIT_KB = Number(process.env.NEX_FLOOD_PEAK_LIMIT_KB) || 400 * 1024;
const work = mkdtempSync(join(tmpdir(), 'nex-flood-'));

const table = JSON.parse(spawnSync(bridge, ['--commands'], { encoding: 'utf8' }).stdout);

// A value each argument kind accepts, and JSON values of every kind to try against it.
const accepted = {
  text: 'x',
  optional_text: null,
  flag: false,
  optional_flag: null,
  text_list: ['x'],
  app_type: 'KV',
  optional_app_type: null,
  executable: { diskpath: 'x', app_id: 'KV', version: '1' },
  message: { log_type: 'LOG', content: 'x' },
};
accepted.stored_path = accepted.text;
accepted.stored_path_list = accepted.text_list;
const kinds = [null, true, 0, -1.5, 'x', 'NOPE', [], [1], {}, { a: 1 }];
const accepts = {
  text: (v) => typeof v === 'string',
  optional_text: (v) => v === null || typeof v === 'string',
  flag: (v) => typeof v === 'boolean',
  optional_flag: (v) => v === null || typeof v === 'boolean',
  text_list: (v) => Array.isArray(v) && v.every((item) => typeof item === 'string'),
  app_type: (v) => ['KV', 'KVM', 'OL', 'FX'].includes(v),
  optional_app_type: (v) => v === null || ['KV', 'KVM', 'OL', 'FX'].includes(v),
  executable: () => false,
  message: () => false,
};
accepts.stored_path = accepts.text;
accepts.stored_path_list = accepts.text_list;

const deep = (depth) => '['.repeat(depth) + ']'.repeat(depth);
const lines = []; // the input, in order
const expected = new Map(); // JSON text of an id -> [{ ok, value?, error? (a prefix) }]
const expect = (id, answer) => {
  const key = JSON.stringify(id ?? null);
  expected.set(key, [...(expected.get(key) ?? []), answer]);
};
let nextId = 1;
const send = (cmd, args, answer) => {
  const id = nextId++;
  lines.push(JSON.stringify({ id, cmd, args }));
  expect(id, answer);
};
const refused = []; // lines that are not requests

// Every argument of every command given a wrong kind, the ones before it right.
for (const command of table) {
  command.args.forEach((arg, at) => {
    const before = Object.fromEntries(command.args.slice(0, at).map((a) => [a.key, accepted[a.kind]]));
    for (const value of kinds.filter((v) => !accepts[arg.kind](v))) {
      send(
        command.name,
        { ...before, [arg.key]: value },
        { ok: false, error: `invalid args \`${arg.key}\` for command \`${command.name}\`: ` },
      );
    }
  });
}

// Ids of every kind, no id, and one id used three times (once for an unknown name).
for (const id of ['text', -7, 2.5, 1e30, { a: [1] }, [1, 2], false]) {
  lines.push(JSON.stringify({ id, cmd: 'is_dev' }));
  expect(id, { ok: true, value: false });
}
lines.push(JSON.stringify({ cmd: 'is_dev' }));
expect(null, { ok: true, value: false });
for (let i = 0; i < 3; i++) {
  lines.push(JSON.stringify({ id: 'twice more', cmd: i === 1 ? 'Is_dev' : 'get_basename', args: { path: '/a/b' } }));
  expect('twice more', i === 1 ? { ok: false, error: 'command Is_dev not found' } : { ok: true, value: 'b' });
}

// The page interface's messages, through the router the windows use: a repeated id, arguments
// nested too deep.
const pageLine = (id, members) => JSON.stringify({ key: 'nex-bridge', instance: 'p1', id, kind: 'invoke', ...members });
for (let i = 0; i < 2; i++) {
  lines.push(pageLine(1e9, { cmd: 'is_dev' }));
  expect(1e9, { ok: true, value: false });
}
lines.push(pageLine(1e9 + 1, { cmd: 'get_basename', args: { path: '' } }).replace('""', deep(100000)));
expect(1e9 + 1, { ok: false, error: 'invalid request: nested deeper than 256 levels' });

// Lines that are not requests: broken JSON, other values, invalid UTF-8, lone surrogates.
refused.push(
  '{',
  '}{',
  'not json',
  '[1,2]',
  '"is_dev"',
  '{"id":1e999999}',
  '{"id":99}',
  '{"cmd":7}',
  '{"id":1,"cmd":"get_basename","args":{"path":"\\ud800"}}',
  '{"id":1,"cmd":"get_basename","args":{"path":"a\\udc00b"}}',
  Buffer.from('{"id":1,"cmd":"get_basename","args":{"path":"\xff\xfe"}}', 'latin1'),
  Buffer.from('{"id":1,"cmd":"get_basename","args":{"path":"\xc3"}}', 'latin1'),
  deep(100000),
);

// Nested 100,000 deep (refused with an answer), 200 deep (read, then refused for its kind), and a
// 20 MB argument.
const deepId = nextId++;
lines.push(`{"id":${deepId},"cmd":"get_basename","args":{"path":${deep(100000)}}}`);
expect(deepId, { ok: false, error: 'invalid request: nested deeper than 256 levels' });
const shallowId = nextId++;
lines.push(`{"id":${shallowId},"cmd":"get_basename","args":{"path":${deep(200)}}}`);
expect(shallowId, { ok: false, error: 'invalid args `path` for command `get_basename`: ' });
const huge = 'n'.repeat(20 * 1024 * 1024);
send('get_basename', { path: `/big/${huge}` }, { ok: true, value: huge });

// The flood: synchronous and asynchronous commands interleaved.
for (let i = 0; i < flood; i++) {
  if (i % 2) send('get_basename', { path: `/f/${i}.txt` }, { ok: true, value: String(i) });
  else send('check_path_exist', { filePath: join(work, `none-${i}`) }, { ok: true, value: false });
}

// Refused lines spread through the stream.
const step = Math.floor(lines.length / refused.length);
const input = [];
lines.forEach((line, at) => {
  if (at % step === 0 && at / step < refused.length) input.push(Buffer.from(refused[at / step]));
  input.push(Buffer.from(line));
});
const requests = [...expected.values()].reduce((n, list) => n + list.length, 0);

try {
  const child = spawn(bridge, ['--exe', join(work, 'NEX', 'app', 'nex')], {
    env: { ...process.env, APPDATA: join(work, 'AppData'), LOCALAPPDATA: join(work, 'Local') },
  });
  const answers = [];
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  // Output split into lines without joining a long line's chunks again at each chunk.
  let partial = [];
  const allAnswered = new Promise((resolve) => {
    child.stdout.on('data', (chunk) => {
      let from = 0;
      for (let end = chunk.indexOf(10); end !== -1; end = chunk.indexOf(10, from)) {
        partial.push(chunk.subarray(from, end));
        answers.push(JSON.parse(Buffer.concat(partial).toString('utf8')));
        partial = [];
        from = end + 1;
      }
      if (from < chunk.length) partial.push(chunk.subarray(from));
      if (answers.length >= requests) resolve();
    });
  });
  const ended = new Promise((resolve) => child.on('close', (code, signal) => resolve({ code, signal })));
  child.stdin.on('error', () => {}); // a bridge that died is reported below
  child.stdin.write(Buffer.concat(input.flatMap((line) => [line, Buffer.from('\n')])));
  const early = await Promise.race([allAnswered.then(() => null), ended]);
  assert.equal(early, null, `nex-bridge ended before answering everything: ${stderr.slice(-1000)}`);
  const status = readFileSync(`/proc/${child.pid}/status`, 'utf8');
  const peakKb = Number(/VmHWM:\s+(\d+)/.exec(status)[1]);
  child.stdin.end();
  const { code, signal } = await ended;
  assert.equal(signal, null, `nex-bridge was ended by ${signal}`);
  assert.equal(code, 0, `nex-bridge ended with ${code}`);

  const got = new Map();
  for (const answer of answers) {
    assert.ok('id' in answer, `a line without an id: ${JSON.stringify(answer).slice(0, 200)}`);
    const key = JSON.stringify(answer.id);
    got.set(key, [...(got.get(key) ?? []), answer]);
  }
  for (const [key, wanted] of expected) {
    const list = got.get(key) ?? [];
    assert.equal(list.length, wanted.length, `answers to id ${key}`);
    for (const want of wanted) {
      const match = list.findIndex(
        (a) =>
          a.ok === want.ok &&
          (want.ok
            ? JSON.stringify(a.value) === JSON.stringify(want.value)
            : typeof a.error === 'string' && a.error.startsWith(want.error)),
      );
      assert.notEqual(
        match,
        -1,
        `id ${key}: wanted ${JSON.stringify(want)}, got ${JSON.stringify(list).slice(0, 300)}`,
      );
      list.splice(match, 1);
    }
  }
  assert.equal(answers.length, requests, 'answers to ids that were never sent');
  const refusals = stderr.split('\n').filter((line) => line.includes('nex-bridge: not a request: '));
  assert.equal(refusals.length, refused.length, stderr.slice(0, 2000));
  assert.ok(
    refusals.every((line) => line.length < 400),
    'a refusal shows only the start of a long line',
  );
  assert.ok(peakKb < PEAK_LIMIT_KB, `peak memory ${peakKb} kB`);
  console.log(
    `flooded nex-bridge: ${input.length} lines, ${requests} requests answered once each, ` +
      `${refused.length} lines refused, peak memory ${(peakKb / 1024).toFixed(0)} MB`,
  );
} finally {
  rmSync(work, { recursive: true, force: true });
}
