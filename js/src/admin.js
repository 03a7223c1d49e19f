// Admin mode: who may edit, switching the mode from the head, and the request of a user who is
// not listed to become an administrator.
import { get, writable } from 'svelte/store';
import { adminModeActivated, isAdmin } from './stores/admin.store.js';
import { adminsSaved, configDirty, getDataToSave } from './stores/store.js';
import { dialog } from './utils/apis.js';
import { consoleOut, CONSOLE_TYPE } from './utils/console.js';
import {
  changedOnDisk,
  fileState,
  MISSING,
  reportChanged,
  sharedContent,
  textOnDisk,
  writeShared,
} from './stores/loadedFiles.js';
import { checkAdmin, getAppPath, getUsername } from './utils/system.js';
import { t } from './utils/translation/i18n.js';

export { admins, adminModeActivated, isAdmin } from './stores/admin.store.js';

// True while a request for admin rights runs; its button is disabled meanwhile.
export const askingAdmin = writable(false);

// config.json as it is on disk now, so that changes made since the page loaded survive; the page's
// own configuration when the file does not exist yet; null when it cannot be taken.
async function configOnDisk(file) {
  try {
    const text = await textOnDisk(file);
    return { text, config: text === MISSING ? getDataToSave().config : sharedContent(text) };
  } catch {
    return null;
  }
}

const listed = (list, name) => list.some((entry) => entry.toLowerCase() === name.toLowerCase());

// Adds the user to the administrators of config.json and writes that file only; writing it is what
// proves the user may administer the shared folder.
async function requestAdminRights() {
  const name = await getUsername();
  const [configFile] = await getAppPath();
  const onDisk = await configOnDisk(configFile);
  const list = onDisk && [...(onDisk.config.admins ?? [])];
  if (list && !listed(list, name)) list.push(name);
  // What was read a moment ago must still be there: another launcher may have written meanwhile.
  const read = onDisk && fileState(onDisk.text);
  if (list && (await changedOnDisk(configFile, read))) {
    reportChanged(configFile);
    return false;
  }
  const content = list && JSON.stringify({ ...onDisk.config, admins: list }, null, '\t');
  const written = list && (await writeShared(configFile, content, read));
  if (!written) {
    consoleOut(
      'User has no permission to be admin, if this is unexpected, please contact your supervisor',
      CONSOLE_TYPE.WRN,
      false,
      true,
    );
    return false;
  }
  adminsSaved(list);
  isAdmin.set(await checkAdmin(list));
  consoleOut('User has been promoted to administrator', CONSOLE_TYPE.INF, false, true);
  return true;
}

let running = null;

// A second request while one runs joins it instead of adding the name twice.
export function askAdmin() {
  if (!running) {
    askingAdmin.set(true);
    running = requestAdminRights().finally(() => {
      running = null;
      askingAdmin.set(false);
    });
  }
  return running;
}

// Leaving admin mode with unsaved changes asks first; yes drops them by reloading the page.
export async function switchAdminMode() {
  if (get(adminModeActivated) && get(configDirty)) {
    if (await dialog.ask(get(t)('confirm.cancel.changes'))) window.location.reload();
    return;
  }
  adminModeActivated.update((on) => !on);
}
