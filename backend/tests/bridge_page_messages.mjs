// The page interface's own messages through nex-bridge: the router the windows use answers each
// request of the bridge's key exactly once (folder listings, commands, dialogs answered as
// cancelled) and drops a message of another key. Usage: node bridge_page_messages.mjs <nex-bridge>
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const bridge = process.argv[2];
const work = mkdtempSync(join(tmpdir(), 'nex-page-messages-'));
try {
  const folder = join(work, 'folder');
  mkdirSync(join(folder, 'sub'), { recursive: true });
  writeFileSync(join(folder, 'a.txt'), 'a');
  writeFileSync(join(folder, 'sub', 'in.txt'), 'i');

  const page = (id, members, key = 'nex-bridge') => ({ key, instance: 'p1', id, ...members });
  const requests = [
    page(1, { kind: 'readDir', path: folder }),
    page(2, { kind: 'readDir', path: folder, recursive: true }),
    page(3, { kind: 'invoke', cmd: 'is_dev' }, 'guessed'),
    page(4, { kind: 'invoke', cmd: 'is_dev' }),
    page(5, { kind: 'dialog.open', options: { directory: true } }),
    page(6, { kind: 'dialog.ask', message: 'Remove?' }),
    page(7, { kind: 'readDir', path: join(folder, 'none') }),
    { id: 8, cmd: 'is_dev' },
  ];
  const run = spawnSync(bridge, ['--exe', join(work, 'NEX', 'app', 'nex')], {
    input: requests.map((request) => JSON.stringify(request)).join('\n') + '\n',
    env: { ...process.env, APPDATA: join(work, 'AppData') },
    encoding: 'utf8',
    timeout: 30000,
  });
  assert.equal(run.status, 0, `nex-bridge ended with ${run.status}: ${run.stderr}`);
  const lines = run.stdout
    .trim()
    .split('\n')
    .map((line) => JSON.parse(line));
  const answers = lines.filter((line) => line.id !== undefined);

  const entry = (name, isDirectory, path = join(folder, name)) => ({
    name,
    path,
    isDirectory,
    isFile: !isDirectory,
  });
  const listed = [entry('a.txt', false), entry('sub', true)];
  const deep = [
    entry('a.txt', false),
    { ...entry('sub', true), children: [entry('in.txt', false, join(folder, 'sub', 'in.txt'))] },
  ];
  const expected = {
    1: { instance: 'p1', id: 1, ok: true, value: listed },
    2: { instance: 'p1', id: 2, ok: true, value: deep },
    4: { instance: 'p1', id: 4, ok: true, value: false },
    5: { instance: 'p1', id: 5, ok: true, value: null },
    6: { instance: 'p1', id: 6, ok: true, value: false },
    8: { id: 8, ok: true, value: false },
  };
  for (const [id, answer] of Object.entries(expected)) {
    assert.deepEqual(
      answers.filter((line) => line.id === Number(id)),
      [answer],
      `request ${id}`,
    );
  }
  const missing = answers.filter((line) => line.id === 7);
  assert.equal(missing.length, 1);
  assert.equal(missing[0].ok, false);
  assert.equal(typeof missing[0].error, 'string');
  assert.deepEqual(
    answers.filter((line) => line.id === 3),
    [],
    'a message of another key',
  );
  assert.equal(answers.length, 7);
  console.log('page messages through nex-bridge: every request answered once');
} finally {
  rmSync(work, { recursive: true, force: true });
}
