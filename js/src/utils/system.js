// The pages' one door to the native side: a wrapper per command, the file dialogs, and the values
// read once at load. Wrappers catch nothing: a rejection reaches the caller unchanged, except for
// `openProject`, whose caller never waits.
import { writable } from 'svelte/store';
import { core, dialog } from './apis.js';

let configPath = null;
let dataPath = null;
let version = null;
let execPath = null;

// Kiosk state of the window: the answer of `is_kiosk` at load, then of each `toggle_kiosk`.
export const fullScreen = writable(false);

// Development flag, the answer of `is_dev` at load; when true every console message is logged.
export let IS_DEV = false;

// Reads the values the pages keep for their whole life, all asked at once.
export async function init() {
  [configPath, dataPath, version, execPath] = await Promise.all([
    core.invoke('get_nex_file', { file: 'config' }),
    core.invoke('get_nex_file', { file: 'data' }),
    core.invoke('get_version', {}),
    core.invoke('get_exec_path', {}),
  ]);
}

export async function loadFullScreen() {
  fullScreen.set(await isKiosk());
}

export async function loadDevFlag() {
  IS_DEV = await isDev();
}

// Undefined values are left out, so an optional argument is absent and a required one is refused
// by the native side with its missing-key text.
function definedOnly(values) {
  return Object.fromEntries(Object.entries(values).filter(([, value]) => value !== undefined));
}

// A wrapper sending `cmd` with its parameters, in order, under `keys` (the project checks send
// thousands at load: no lists made on the way).
function command(cmd, ...keys) {
  const send = (...values) => {
    const args = {};
    for (let i = 0; i < keys.length; i++) if (values[i] !== undefined) args[keys[i]] = values[i];
    return core.invoke(cmd, args);
  };
  return Object.assign(send, { command: cmd, keys });
}

// `fn` in place of `base`, keeping the command and keys that `base` sends.
function sendsAs(base, fn) {
  return Object.assign(fn, { command: base.command, keys: base.keys });
}

// Waits for its parameters first, so a caller may pass a path or a promise of a path.
function awaitingParams(base) {
  return sendsAs(base, async (...values) => base(...(await Promise.all(values))));
}

export async function getAppPath() {
  return [configPath, dataPath];
}

export async function getVersion() {
  return version;
}

export function getExecPath() {
  return execPath;
}

export async function selectFolderFromSystem(defaultPath, multiple = false) {
  return dialog.open(definedOnly({ directory: true, recursive: true, multiple, defaultPath }));
}

// Without useFilter the dialog gets no filter at all.
const chosenFilters = (useFilter, filters) => (useFilter ? filters : undefined);

export async function selectFileFromSystem(useFilter, filters, defaultPath, multiple = false) {
  const options = { directory: false, filters: chosenFilters(useFilter, filters), multiple, defaultPath };
  return dialog.open(definedOnly(options));
}

export async function selectSavePath(useFilter, filters, defaultPath) {
  return dialog.save(definedOnly({ directory: false, filters: chosenFilters(useFilter, filters), defaultPath }));
}

const startProject = command('open_project', 'projectPath', 'exec', 'showStartup', 'create');
// Started, not awaited: the answer comes only when the launched program ends. A refused request
// started nothing, and no caller is left to hear of it: it goes to the log as an error, as the
// console writes one (the console sends through this module, so this module cannot use it).
export const openProject = sendsAs(startProject, (projectPath, exec, showStartup, create = false) => {
  startProject(projectPath, exec, showStartup, create).catch((reason) => {
    const text = `Could not open the project ${projectPath} : ${reason}`;
    console.error(text);
    saveConsoleLog({ content: text, log_type: 'ERROR' });
  });
});
export const openExplorer = command('open_explorer', 'path');
export const openLink = command('open_link', 'link');
export const getAppConfigPath = command('get_app_config_path', 'appId', 'versionOpt');
export const getProjectConfigFiles = command('get_project_config_files');
export const getAppConfigFiles = command('get_app_config_files', 'appType');
export const getLibrariesFiles = command('get_libraries_files');
export const getLibrariesFolder = command('get_libraries_folder');
export const getLocale = command('get_locale');
export const isKiosk = command('is_kiosk');
export const isDev = command('is_dev');
const sendToggleKiosk = command('toggle_kiosk');
export const toggleKiosk = sendsAs(sendToggleKiosk, async () => {
  fullScreen.set(await sendToggleKiosk());
});
export const checkAdmin = command('check_admin', 'adminsIds');
export const getUsername = command('get_username');
export const checkPathExist = awaitingParams(command('check_path_exist', 'filePath'));
export const isDirectory = awaitingParams(command('is_directory', 'filePath'));
export const isEmpty = command('is_empty', 'path');
export const resolveRelativePath = command('resolve_relative_path', 'path');
export const getFolderParent = command('get_folder_parent', 'path');
export const getBasename = command('get_basename', 'path');
export const getParent = command('get_parent', 'path');
export const computeRootPath = command('compute_root_path', 'path');
export const getFolderRootPath = command('get_folder_root_path', 'rootName');
// With `withEncoding` the answer is {text, encoding}: the encoding that decoded the text.
export const readFile = command('read_file', 'filePath', 'withEncoding');
export const writeFile = command('write_file', 'filePath', 'content');
export const copyFolder = command('copy_folder', 'src', 'dest');
export const copyImageIntoRoot = command('copy_image_into_root', 'path', 'toRoot');
export const getConfData = command('get_conf_data', 'files');
export const getMetadata = awaitingParams(command('get_metadata', 'filePath'));
export const saveConsoleLog = command('save_console_log', 'msg');
export const getProjectName = command('get_project_name', 'filePath');
export const findProjectFile = command('find_project_file', 'projectPath');
export const getProjectFileDefault = command('get_project_file_default');
export const getPackageProjects = command('get_package_projects');
export const findKvUserForProject = command('find_kvuser_for_project', 'projectPath');

// The 41 wrappers, in their documented order.
const system = {
  getAppPath,
  getVersion,
  getExecPath,
  selectFolderFromSystem,
  selectFileFromSystem,
  selectSavePath,
  openProject,
  openExplorer,
  openLink,
  getAppConfigPath,
  getProjectConfigFiles,
  getAppConfigFiles,
  getLibrariesFiles,
  getLibrariesFolder,
  getLocale,
  isKiosk,
  isDev,
  toggleKiosk,
  checkAdmin,
  getUsername,
  checkPathExist,
  isDirectory,
  isEmpty,
  resolveRelativePath,
  getFolderParent,
  getBasename,
  getParent,
  computeRootPath,
  getFolderRootPath,
  readFile,
  writeFile,
  copyFolder,
  copyImageIntoRoot,
  getConfData,
  getMetadata,
  saveConsoleLog,
  getProjectName,
  findProjectFile,
  getProjectFileDefault,
  getPackageProjects,
  findKvUserForProject,
};
export default system;

// Every command wrapper with the command it sends and the keys, in order: the page's half of the
// command table, for comparison with the native one.
export const COMMAND_WRAPPERS = Object.entries(system)
  .filter(([, fn]) => fn.command)
  .map(([name, fn]) => ({ name, command: fn.command, keys: fn.keys }));
