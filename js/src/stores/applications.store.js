// The hosted applications and their executables: recognition of an executable's application, its
// clean version, folder scans, the default executable of each application, and the progress of
// executables copied from network drives.
import { get, writable } from 'svelte/store';
import { event, fs } from '../utils/apis.js';
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { checkPathExist, computeRootPath, getBasename, getFolderRootPath, getMetadata } from '../utils/system.js';

export const APP_IDS = ['KV', 'OL', 'KVM', 'FX'];

export const APP_EXE_PREFIXES = { KV: 'KORVEL', OL: 'OSTREL', KVM: 'KORVEL_MANAGER', FX: 'FARNEX' };

export const PRODUCT_APPS = {
  KORVEL: 'KV',
  'KORVEL 64BITS': 'KV',
  KORVEL_MANAGER: 'KVM',
  OSTREL: 'OL',
  FARNEX: 'FX',
};

export const defaultApps = () => [
  { id: 'KV', name: 'Korvel', default_version: '', visible: true },
  { id: 'OL', name: 'Ostrel', default_version: '', visible: true },
  { id: 'FX', name: 'Farnex', default_version: '', visible: false },
  { id: 'KVM', name: 'Korvel Manager', default_version: '', visible: true },
];

export const applications = writable([]);
export const executables = writable([]);
export const networkLaunchProgress = writable([]);

export function getApp(id, list = get(applications)) {
  return list.find((app) => app.id === id);
}

export async function getExeInfo(path) {
  const [productName, productVersion] = (await getMetadata(path)) ?? [];
  if (productName) return { productName, productVersion };
  const stem = await getBasename(path);
  const named = stem?.toLocaleUpperCase().startsWith(APP_EXE_PREFIXES.OL) ? 'Ostrel' : productName;
  return { productName: named, productVersion };
}

// By product name when there is one; else by the file stem, the longest prefix first, so a
// Korvel Manager file is not taken for Korvel.
export async function getAppFromExe(path, productName = undefined) {
  const name = productName === undefined ? (await getExeInfo(path)).productName : productName;
  if (name) {
    const id = PRODUCT_APPS[name.toLocaleUpperCase()];
    return id ? getApp(id) : undefined;
  }
  if (!path) return undefined;
  const stem = (await getBasename(path))?.toLocaleUpperCase();
  if (!stem) return undefined;
  const prefixOf = (app) => APP_EXE_PREFIXES[app.id] ?? '';
  const longestFirst = [...get(applications)].sort((a, b) => prefixOf(b).length - prefixOf(a).length);
  return longestFirst.find((app) => prefixOf(app) && stem.startsWith(prefixOf(app)));
}

// Three or four groups of one to three digits, not touching a letter or digit; the delimiters
// found on either side are kept in the version.
const BOUNDED_VERSION = /([^a-zA-Z0-9]|^)([0-9]{1,3}\.){2,3}[0-9]{1,3}([^a-zA-Z0-9]|$)/m;
const ANY_VERSION = /([0-9]{1,3}\.){2,3}[0-9]{1,3}/;

const firstMatch = (text, pattern) => (typeof text === 'string' ? text.match(pattern)?.[0] : undefined);

export function normalizeVersion(exec, productVersion = undefined) {
  const source = productVersion ?? exec.version;
  const found = firstMatch(source, BOUNDED_VERSION) ?? firstMatch(exec.diskpath, ANY_VERSION);
  if (found !== undefined) exec.version = found.trim();
  return exec;
}

export async function makeExecCandidate(path) {
  const { productName, productVersion } = await getExeInfo(path);
  if (!productName || !productVersion) return undefined;
  const app = await getAppFromExe(path, productName);
  if (!app) return undefined;
  const diskpath = await computeRootPath(path);
  const listed = get(executables).find((exec) => exec.diskpath === diskpath);
  const candidate = {
    app_id: app.id,
    version: productVersion,
    diskpath,
    name: listed ? listed.name : '',
    existant: Boolean(listed),
  };
  return normalizeVersion(candidate, productVersion);
}

// The candidates of one listing level; deeper levels only where a level gave none. The listing
// comes whole from the shell, which never enters a folder twice, so links cannot loop.
async function candidatesIn(entries) {
  const found = [];
  const folders = [];
  for (const entry of entries) {
    if (entry.isDirectory) folders.push(entry);
    else if (entry.path.endsWith('.exe')) {
      const candidate = await makeExecCandidate(entry.path);
      if (candidate) found.push(candidate);
    }
  }
  if (found.length) return found;
  for (const folder of folders) found.push(...(await candidatesIn(folder.children ?? [])));
  return found;
}

export async function getExecsFromPackage(folder = undefined) {
  const root = folder ?? (await getFolderRootPath('EXECUTABLES'));
  if (!(await checkPathExist(root))) {
    consoleOut(`Path '${root}' does not exist`, CONSOLE_TYPE.ERR, true, true);
    return [];
  }
  return candidatesIn(await fs.readDir(root, { recursive: true }));
}

export function addExecutable(record) {
  if (!record) return false;
  Promise.all([checkPathExist(record.diskpath), computeRootPath(record.diskpath)]).then(([found, diskpath]) => {
    record.available = found;
    record.diskpath = diskpath;
    executables.update((list) => [...list, record]);
  });
  return true;
}

export function isDefaultExec(exec, list = get(applications)) {
  const app = getApp(exec.app_id, list);
  return Boolean(app) && app.default_version === exec.diskpath;
}

// One offered executable becomes the default; none clears it; several keep it.
export function recomputeDefaultVersion(appId = undefined) {
  const execs = get(executables);
  applications.update((apps) => {
    for (const app of apps) {
      if (appId !== undefined && app.id !== appId) continue;
      const offered = execs.filter((exec) => exec.in_production && exec.app_id === app.id && exec.available === true);
      if (offered.length === 1) app.default_version = offered[0].diskpath;
      else if (offered.length === 0) app.default_version = '';
    }
    return apps;
  });
}

export function checkAppVisibility() {
  const execs = get(executables);
  applications.update((apps) => {
    for (const app of apps) app.visible = execs.some((exec) => exec.app_id === app.id && exec.in_production === true);
    return apps;
  });
}

function onNetworkLaunchProgress({ payload }) {
  const exec = get(executables).find((candidate) => candidate.version === payload.exec_version);
  if (!exec) return;
  networkLaunchProgress.update((list) => {
    if (payload.progress === 100) return list.filter((entry) => entry.exec !== exec);
    const entry = list.find((candidate) => candidate.exec.version === payload.exec_version);
    if (entry) entry.progress = payload.progress;
    else list.push({ exec, progress: payload.progress });
    return list;
  });
}

export async function listenNetworkLaunchProgress() {
  await event.listen('network_launch_progress', onNetworkLaunchProgress);
}
