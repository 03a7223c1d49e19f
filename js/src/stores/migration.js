// What the load changes in older contents: legacy application ids, the default applications
// missing from a saved list, and executables of the old network launcher.
import { get } from 'svelte/store';
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { checkPathExist, getParent } from '../utils/system.js';
import {
  APP_IDS,
  applications,
  defaultApps,
  executables,
  getAppFromExe,
  getExecsFromPackage,
  getExeInfo,
  normalizeVersion,
  recomputeDefaultVersion,
} from './applications.store.js';

const LEGACY_APP_IDS = { KORVEL: 'KV', KOR_VEL: 'KV', KORVEL_MANAGER: 'KVM', OSTREL: 'OL', FARNEX: 'FX' };

const hasNoId = (app) => app.id === undefined || app.id === null || app.id === '';

// From the last entry to the first: a legacy id becomes the current one unless another entry
// already holds it, in which case the legacy entry goes; unknown ids collapse into one entry
// without id.
export function migrateApplicationIds(list) {
  const apps = [...list];
  for (let i = apps.length - 1; i >= 0; i--) {
    if (APP_IDS.includes(apps[i].id)) continue;
    const id = LEGACY_APP_IDS[apps[i].id] ?? null;
    const taken = apps.some((other, j) => j !== i && (id === null ? hasNoId(other) : other.id === id));
    if (taken) apps.splice(i, 1);
    else apps[i] = { ...apps[i], id };
  }
  return apps;
}

// Every default application missing from the list is appended, in the default order.
export function withDefaultApps(list) {
  const missing = defaultApps().filter((app) => !list.some((entry) => entry.id === app.id));
  return [...list, ...missing];
}

// Every executable ends available or not (a check that fails counts as a missing file); every
// application whose default executable was found missing gets its default recomputed once all the
// answers are in.
export function checkAvailableExec(list) {
  const answers = list.map(async (exec) => {
    exec.available = await checkPathExist(exec.diskpath).then(
      (found) => found === true,
      () => false,
    );
    // The launch buttons and the executables panel offer only executables found on disk.
    executables.update((list) => list);
    if (exec.available) return null;
    consoleOut(`Following executable is not available : ${exec.diskpath}`, CONSOLE_TYPE.WRN, true);
    return exec.diskpath;
  });
  return Promise.all(answers).then((missing) => {
    for (const app of get(applications)) {
      if (missing.includes(app.default_version)) recomputeDefaultVersion(app.id);
    }
  });
}

const removeExecutable = (exec) => executables.update((list) => list.filter((entry) => entry !== exec));

// The old network launcher gives way to the Korvel executable found beside it. Answers whether
// the record stays, with its product name and version.
async function replaceNetworkLauncher(exec, load) {
  const candidates = await getExecsFromPackage(await getParent(exec.diskpath));
  const korvel = candidates.find((candidate) => candidate.app_id === 'KV');
  if (!korvel) {
    consoleOut(
      `The following Korvel Network executable is corrupted : ${exec.diskpath} it will be removed from the NEX`,
      CONSOLE_TYPE.ERR,
      true,
      true,
    );
    removeExecutable(exec);
    return undefined;
  }
  if (!load.networkNoticeGiven) {
    load.networkNoticeGiven = true;
    consoleOut(
      'Korvel Network executables are no longer supported in this version. The ones you have configured have been replaced with the Korvel executable',
      CONSOLE_TYPE.WRN,
      true,
      true,
    );
  }
  if (get(executables).some((entry) => entry.diskpath === korvel.diskpath)) {
    removeExecutable(exec);
    return undefined;
  }
  exec.diskpath = korvel.diskpath;
  return getExeInfo(korvel.diskpath);
}

async function formatExec(exec, load) {
  let info = await getExeInfo(exec.diskpath);
  if (info.productName === 'Korvel NetLauncher') {
    info = await replaceNetworkLauncher(exec, load);
    if (!info) return;
  }
  normalizeVersion(exec, info.productVersion);
  // A saved application stays when the file cannot tell its own.
  const keepSaved = !info.productName && APP_IDS.includes(exec.app_id);
  const app = keepSaved ? undefined : await getAppFromExe(exec.diskpath, info.productName);
  if (app) exec.app_id = app.id;
  else if (!keepSaved && !load.networkNoticeGiven) {
    consoleOut(`Could not determine app from executable : ${exec.diskpath}`, CONSOLE_TYPE.ERR, true, true);
  }
  executables.update((list) => list);
}

// Each executable on its own, not awaited; `onError` takes what a step could not do.
export function formatExecs(list, onError) {
  const load = { networkNoticeGiven: false };
  for (const exec of list) formatExec(exec, load).catch(onError);
}
