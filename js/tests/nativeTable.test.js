// The page wrappers against the real dispatcher (nex-bridge): every wrapper's command name, keys
// and value kinds must be accepted. Runs when NEX_BRIDGE names the built test host.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import * as system from '../src/utils/system.js';
import { connect } from './support/index.js';

const bridgePath = process.env.NEX_BRIDGE;

// A value of the right kind for each key the wrappers send.
const SAMPLES = {
  projectPath: '/nowhere/project',
  exec: { diskpath: '/nowhere/app.exe', app_id: 'OL', version: '1.0', name: 'Ostrel', prod: true },
  showStartup: false,
  create: false,
  appId: 'OL',
  versionOpt: '3.2.0.1',
  appType: 'KV',
  adminsIds: ['someone'],
  filePath: '/nowhere/file.txt',
  path: '/nowhere',
  rootName: 'PROJECTS',
  content: 'x',
  src: '/nowhere/a',
  dest: '/nowhere/b',
  toRoot: 'LAYERS',
  files: ['/nowhere/a.conf'],
  msg: { log_type: 'INFO', content: 'from the page table test' },
};
// They start programs on the desktop; their keys are checked by wrapperKeys.test.js.
const NOT_SENT = new Set(['openExplorer', 'openLink']);

let bridge;
let workDir;
const pending = new Map();
let nextId = 1;

function ask(cmd, args) {
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, resolve);
    bridge.stdin.write(`${JSON.stringify({ id, cmd, args })}\n`);
  });
}

beforeAll(() => {
  if (!bridgePath) return;
  workDir = mkdtempSync(join(tmpdir(), 'nex-table-'));
  bridge = spawn(bridgePath, ['--exe', join(workDir, 'NEX', 'app', 'nex')], {
    env: { ...process.env, APPDATA: join(workDir, 'AppData') },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  let buffer = '';
  bridge.stdout.on('data', (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      const line = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      if (line.id !== undefined) pending.get(line.id)?.(line);
    }
  });
});

afterAll(() => {
  bridge?.stdin.end();
  if (workDir) rmSync(workDir, { recursive: true, force: true });
});

test.skipIf(!bridgePath).each(system.COMMAND_WRAPPERS.filter(({ name }) => !NOT_SENT.has(name)))(
  '$name is accepted by the native command $command',
  async ({ name, command, keys }) => {
    const calls = await connect();
    await Promise.resolve(system[name](...keys.map((key) => SAMPLES[key]))).catch(() => {});
    await new Promise((resolve) => setTimeout(resolve));
    const [sentCommand, args] = calls.at(-1);
    expect(sentCommand).toBe(command);
    const answer = await ask(sentCommand, args);
    const refused = answer.ok ? '' : String(answer.error);
    expect(refused).not.toMatch(/ not found$|^invalid args/);
  },
);

test.skipIf(!bridgePath)('the native side knows the three load-time commands', async () => {
  for (const [cmd, args] of [['get_nex_file', { file: 'config' }], ['get_version', {}], ['get_exec_path', {}]]) {
    expect((await ask(cmd, args)).ok).toBe(true);
  }
});

test.skipIf(!bridgePath)('a required parameter left undefined is refused with the missing-key text', async () => {
  const calls = await connect();
  await system.resolveRelativePath(undefined);
  expect(await ask(...calls.at(-1))).toMatchObject({
    ok: false,
    error: 'invalid args `path` for command `resolve_relative_path`: command resolve_relative_path missing required key path',
  });
});

test.skipIf(!bridgePath).each([undefined, null])('getAppConfigFiles(%s) gets the whole list', async (type) => {
  const calls = await connect();
  await system.getAppConfigFiles(type);
  const answer = await ask(...calls.at(-1));
  expect(answer.ok).toBe(true);
  expect(answer.value).toEqual((await ask('get_app_config_files', {})).value);
  expect(answer.value.length).toBeGreaterThan(0);
});
