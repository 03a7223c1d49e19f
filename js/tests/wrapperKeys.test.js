import { beforeEach, expect, test } from 'vitest';
import { get } from 'svelte/store';
import * as system from '../src/utils/system.js';
import { BRIDGE, commandTable } from './support/bridge.js';
import { connect, quietConsole } from './support/index.js';

// Every command wrapper in wrapper order with the command it sends.
const WRAPPERS = [
  ['openProject', 'open_project'],
  ['openExplorer', 'open_explorer'],
  ['openLink', 'open_link'],
  ['getAppConfigPath', 'get_app_config_path'],
  ['getProjectConfigFiles', 'get_project_config_files'],
  ['getAppConfigFiles', 'get_app_config_files'],
  ['getLibrariesFiles', 'get_libraries_files'],
  ['getLibrariesFolder', 'get_libraries_folder'],
  ['getLocale', 'get_locale'],
  ['isKiosk', 'is_kiosk'],
  ['isDev', 'is_dev'],
  ['toggleKiosk', 'toggle_kiosk'],
  ['checkAdmin', 'check_admin'],
  ['getUsername', 'get_username'],
  ['checkPathExist', 'check_path_exist'],
  ['isDirectory', 'is_directory'],
  ['isEmpty', 'is_empty'],
  ['resolveRelativePath', 'resolve_relative_path'],
  ['getFolderParent', 'get_folder_parent'],
  ['getBasename', 'get_basename'],
  ['getParent', 'get_parent'],
  ['computeRootPath', 'compute_root_path'],
  ['getFolderRootPath', 'get_folder_root_path'],
  ['readFile', 'read_file'],
  ['writeFile', 'write_file'],
  ['copyFolder', 'copy_folder'],
  ['copyImageIntoRoot', 'copy_image_into_root'],
  ['getConfData', 'get_conf_data'],
  ['getMetadata', 'get_metadata'],
  ['saveConsoleLog', 'save_console_log'],
  ['getProjectName', 'get_project_name'],
  ['findProjectFile', 'find_project_file'],
  ['getProjectFileDefault', 'get_project_file_default'],
  ['getPackageProjects', 'get_package_projects'],
  ['findKvUserForProject', 'find_kvuser_for_project'],
];
// Commands the pages send without a wrapper (the load reads them), and the one they never send.
const SENT_AT_LOAD = ['get_nex_file', 'get_version', 'get_exec_path'];
const NEVER_SENT = ['is_github'];

// The keys each command of the native table takes, in its order.
const nativeKeys = () =>
  BRIDGE ? new Map(commandTable().map(({ name, args }) => [name, args.map(({ key }) => key)])) : new Map();

let calls;
beforeEach(async () => {
  calls = await connect({ toggle_kiosk: true });
});

const settled = () => new Promise((resolve) => setTimeout(resolve));

test('the exported list names every command wrapper with its command, in order', () => {
  expect(system.COMMAND_WRAPPERS.map(({ name, command }) => [name, command])).toEqual(WRAPPERS);
});

test.skipIf(!BRIDGE)('each wrapper sends the keys of its native command, in the table order', () => {
  const table = nativeKeys();
  const sent = system.COMMAND_WRAPPERS.map(({ command, keys }) => [command, keys]);
  const native = system.COMMAND_WRAPPERS.map(({ command }) => [command, table.get(command) ?? 'not in the table']);
  expect(sent).toEqual(native);
});

test.skipIf(!BRIDGE)('every native command is sent by a wrapper or by the load, except one', () => {
  const byPages = [...system.COMMAND_WRAPPERS.map(({ command }) => command), ...SENT_AT_LOAD, ...NEVER_SENT];
  expect([...nativeKeys().keys()].sort()).toEqual(byPages.sort());
});

test.each(system.COMMAND_WRAPPERS)('$name sends $command with one key per parameter', async (wrapper) => {
  const { name, command, keys } = wrapper;
  const values = keys.map((key) => `value of ${key}`);
  await system[name](...values);
  await settled();
  expect(calls).toEqual([[command, Object.fromEntries(keys.map((key, i) => [key, values[i]]))]]);
});

test.each([
  ['an optional version left undefined', 'getAppConfigPath', ['OL'], ['get_app_config_path', { appId: 'OL' }]],
  ['an undefined type', 'getAppConfigFiles', [undefined], ['get_app_config_files', {}]],
  ['a null type, sent as null', 'getAppConfigFiles', [null], ['get_app_config_files', { appType: null }]],
  ['an undefined required path', 'resolveRelativePath', [], ['resolve_relative_path', {}]],
  ['the second of two parameters undefined', 'writeFile', ['/a.txt'], ['write_file', { filePath: '/a.txt' }]],
  [
    'create left to its default',
    'openProject',
    ['/p', { diskpath: '/x' }, true],
    ['open_project', { projectPath: '/p', exec: { diskpath: '/x' }, showStartup: true, create: false }],
  ],
])('undefined parameters are left out: %s', async (_, name, params, expected) => {
  await system[name](...params);
  await settled();
  expect(calls).toEqual([expected]);
});

test.each(['checkPathExist', 'isDirectory', 'getMetadata'])('%s waits for a promised path', async (name) => {
  await system[name](Promise.resolve('/promised'));
  expect(calls).toEqual([[expect.any(String), { filePath: '/promised' }]]);
});

test('openProject returns at once, before the launch answers, and starts one launch per call', async () => {
  let answer;
  calls = await connect({ open_project: () => new Promise((resolve) => (answer = resolve)) });
  expect(system.openProject('/p', {}, false)).toBeUndefined();
  system.openProject('/p', {}, false);
  await settled();
  expect(calls.map(([cmd]) => cmd)).toEqual(['open_project', 'open_project']);
  answer('program output');
});

test('a refused launch goes to the log as an error instead of an unhandled rejection', async () => {
  const refusal = 'invalid args `exec` for command `open_project`: missing key version';
  calls = await connect({ open_project: () => Promise.reject(refusal) });
  quietConsole();
  system.openProject('<PROJECTS>\\P1', { diskpath: '/x' }, false);
  await settled();
  expect(calls.filter(([cmd]) => cmd === 'save_console_log')).toEqual([
    [
      'save_console_log',
      { msg: { content: `Could not open the project <PROJECTS>\\P1 : ${refusal}`, log_type: 'ERROR' } },
    ],
  ]);
});

test.each([true, false])('toggleKiosk keeps the answer %s as the kiosk state', async (kiosk) => {
  await connect({ toggle_kiosk: kiosk });
  system.fullScreen.set(!kiosk);
  await system.toggleKiosk();
  expect(get(system.fullScreen)).toBe(kiosk);
});

test('a rejection reaches the caller unchanged', async () => {
  await connect({ read_file: () => Promise.reject('File not found') });
  await expect(system.readFile('/missing')).rejects.toBe('File not found');
});

test('getExecPath gives a null folder synchronously', async () => {
  await connect({ get_exec_path: null });
  await system.init();
  expect(system.getExecPath()).toBeNull();
});
