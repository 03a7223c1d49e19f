// The executable edited by its configuration dialog: choosing another file of the same
// application, and saving the new path or name on its entry of the executables store.
import { get } from 'svelte/store';
import { consoleOut, CONSOLE_TYPE } from '../../utils/console.js';
import {
  checkPathExist,
  computeRootPath,
  getMetadata,
  resolveRelativePath,
  selectFileFromSystem,
} from '../../utils/system.js';
import { executables, getAppFromExe } from '../../stores/applications.store.js';

// The stored path of an .exe chosen by the user, or undefined when cancelled. A file of another
// application is refused, since the entry's files and table are its own application's.
export async function chooseExecPath(exec, filterName) {
  const chosen = await selectFileFromSystem(true, [{ name: filterName, extensions: ['exe'] }]);
  if (!chosen || Array.isArray(chosen)) return undefined;
  const app = await getAppFromExe(chosen);
  if (!app || app.id !== exec.app_id) {
    consoleOut('The selected executable is not compatible with the NEX', CONSOLE_TYPE.ALR);
    return undefined;
  }
  return computeRootPath(chosen);
}

// The entry itself, or the store's entry of its file when the dialog was given a copy.
const isEntryOf = (exec) => (candidate) => candidate === exec || candidate.diskpath === exec.diskpath;

function replaceEntry(exec, entry, failure) {
  if (!get(executables).some(isEntryOf(exec))) {
    consoleOut(failure, CONSOLE_TYPE.ERR, true, true);
    return;
  }
  executables.update((list) => list.map((candidate) => (isEntryOf(exec)(candidate) ? entry : candidate)));
}

// The entry as confirmed: a new path brings the new file's version and availability, with the
// name field. Gives the entry the files are then written for.
export async function saveExecEntry(exec, diskpath, name) {
  if (diskpath !== exec.diskpath) {
    const [, version] = (await getMetadata(await resolveRelativePath(diskpath))) ?? [];
    const entry = { ...exec, diskpath, available: await checkPathExist(diskpath), version: version ?? undefined, name };
    replaceEntry(exec, entry, 'Could not save the new path of the executable');
    return entry;
  }
  if (name === exec.name) return exec;
  const entry = { ...exec, name };
  replaceEntry(exec, entry, 'Could not save the new name of the executable');
  return entry;
}
