import { beforeEach, expect, test } from 'vitest';
import { get } from 'svelte/store';
import * as system from '../src/utils/system.js';
import { connect } from './support/index.js';

// Every command wrapper in wrapper order: the command it sends and the keys its parameters go to.
const WRAPPERS = [
  ['openProject', 'open_project', ['projectPath', 'exec', 'showStartup', 'create']],
  ['openExplorer', 'open_explorer', ['path']],
  ['openLink', 'open_link', ['link']],
  ['getAppConfigPath', 'get_app_config_path', ['appId', 'versionOpt']],
  ['getProjectConfigFiles', 'get_project_config_files', []],
  ['getAppConfigFiles', 'get_app_config_files', ['appType']],
  ['getLibrariesFiles', 'get_libraries_files', []],
  ['getLibrariesFolder', 'get_libraries_folder', []],
  ['getLocale', 'get_locale', []],
  ['isKiosk', 'is_kiosk', []],
  ['isDev', 'is_dev', []],
  ['toggleKiosk', 'toggle_kiosk', []],
  ['checkAdmin', 'check_admin', ['adminsIds']],
  ['getUsername', 'get_username', []],
  ['checkPathExist', 'check_path_exist', ['filePath']],
  ['isDirectory', 'is_directory', ['filePath']],
  ['isEmpty', 'is_empty', ['path']],
  ['resolveRelativePath', 'resolve_relative_path', ['path']],
  ['getFolderParent', 'get_folder_parent', ['path']],
  ['getBasename', 'get_basename', ['path']],
  ['getParent', 'get_parent', ['path']],
  ['computeRootPath', 'compute_root_path', ['path']],
  ['getFolderRootPath', 'get_folder_root_path', ['rootName']],
  ['readFile', 'read_file', ['filePath']],
  ['writeFile', 'write_file', ['filePath', 'content']],
  ['copyFolder', 'copy_folder', ['src', 'dest']],
  ['copyImageIntoRoot', 'copy_image_into_root', ['path', 'toRoot']],
  ['getConfData', 'get_conf_data', ['files']],
  ['getMetadata', 'get_metadata', ['filePath']],
  ['saveConsoleLog', 'save_console_log', ['msg']],
  ['getProjectName', 'get_project_name', ['filePath']],
  ['findProjectFile', 'find_project_file', ['projectPath']],
  ['getProjectFileDefault', 'get_project_file_default', []],
  ['getPackageProjects', 'get_package_projects', []],
  ['findKvUserForProject', 'find_kvuser_for_project', ['projectPath']],
];

let calls;
beforeEach(async () => {
  calls = await connect({ toggle_kiosk: true });
});

const settled = () => new Promise((resolve) => setTimeout(resolve));

test('the exported list names every command wrapper with its command and keys, in order', () => {
  const listed = system.COMMAND_WRAPPERS.map(({ name, command, keys }) => [name, command, keys]);
  expect(listed).toEqual(WRAPPERS);
});

test.each(WRAPPERS)('%s sends %s with one key per parameter', async (name, command, keys) => {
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
  ['create left to its default', 'openProject', ['/p', { diskpath: '/x' }, true],
    ['open_project', { projectPath: '/p', exec: { diskpath: '/x' }, showStartup: true, create: false }]],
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
