// The page wrappers against the real dispatcher: each wrapper's request goes from the page
// interface script to nex-bridge and back, and every wrapper's command name, keys and value kinds
// must be accepted. A command body that fails inside (a fault line of the bridge) fails the test.
import { afterAll, afterEach, beforeAll, expect, test } from 'vitest';
import { core } from '../src/utils/apis.js';
import * as system from '../src/utils/system.js';
import { BRIDGE, startBridge } from './support/bridge.js';
import { connectBridge } from './support/index.js';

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
// They start programs on the desktop; their keys are checked against the command table.
const NOT_SENT = new Set(['openExplorer', 'openLink']);
// A started wrapper drops its answer and leaves a rejection unhandled, so its command is sent here
// with the keys it sends (which wrapperKeys.test.js checks).
const STARTED = new Set(['openProject']);

function send(name, command, keys) {
  const values = keys.map((key) => SAMPLES[key]);
  if (STARTED.has(name)) return core.invoke(command, Object.fromEntries(keys.map((key, at) => [key, values[at]])));
  return system[name](...values);
}

let bridge;

beforeAll(() => {
  if (BRIDGE) bridge = startBridge();
});

afterEach(() => {
  if (bridge) expect(bridge.faults.splice(0)).toEqual([]);
});

afterAll(() => bridge?.close());

test.skipIf(!BRIDGE).each(system.COMMAND_WRAPPERS.filter(({ name }) => !NOT_SENT.has(name)))(
  '$name is accepted by the native command $command',
  async ({ name, command, keys }) => {
    await connectBridge(bridge);
    await Promise.resolve(send(name, command, keys)).catch(() => {});
    const answer = await bridge.answerOf(command);
    const refused = answer.ok ? '' : String(answer.error);
    expect(refused).not.toMatch(/ not found$|^invalid args/);
  },
);

test.skipIf(!BRIDGE)('the load-time commands are answered through the page interface', async () => {
  await connectBridge(bridge);
  await system.init();
  const [configPath, dataPath] = await system.getAppPath();
  expect([configPath.endsWith('/public/config/config.json'), dataPath.endsWith('/public/config/data.json')]).toEqual([
    true,
    true,
  ]);
  expect(await system.getVersion()).toMatch(/^\d+\.\d+\.\d+/);
  expect(system.getExecPath()).toMatch(/\/NEX\/app$/);
});

test.skipIf(!BRIDGE)('a required parameter left undefined is refused with the missing-key text', async () => {
  await connectBridge(bridge);
  await expect(system.resolveRelativePath(undefined)).rejects.toBe(
    'invalid args `path` for command `resolve_relative_path`: command resolve_relative_path missing required key path',
  );
});

test.skipIf(!BRIDGE).each([undefined, null])('getAppConfigFiles(%s) gets the whole list', async (type) => {
  await connectBridge(bridge);
  const whole = await core.invoke('get_app_config_files', {});
  expect(whole.length).toBeGreaterThan(0);
  expect(await system.getAppConfigFiles(type)).toEqual(whole);
});
