// What the executables panel changes: the rows it shows, production and default flags, removal
// and the choice of a new executable. Records are changed in place and their store notified.
import { get } from 'svelte/store';
import {
  applications,
  executables,
  getApp,
  makeExecCandidate,
  recomputeDefaultVersion,
} from '../../stores/applications.store.js';
import { dialog } from '../../utils/apis.js';
import { consoleOut, CONSOLE_TYPE } from '../../utils/console.js';
import { selectFileFromSystem } from '../../utils/system.js';
import { t } from '../../utils/translation/i18n.js';

// Text order on purpose: version 10.0.1 comes before 9.2.0.
const byVersion = (a, b) => String(a.version ?? '').localeCompare(String(b.version ?? ''));

// The application's executables, sorted; outside admin mode only those in production.
export function execRows(execs, appId, admin) {
  return execs.filter((exec) => exec.app_id === appId && (admin || exec.in_production)).sort(byVersion);
}

export const countExecs = (execs, appId, admin) => execRows(execs, appId, admin).length;

export function toggleProduction(exec) {
  exec.in_production = !exec.in_production;
  executables.update((list) => list);
  recomputeDefaultVersion();
}

export function toggleDefault(exec) {
  if (!exec.in_production) return;
  const app = getApp(exec.app_id);
  if (!app) return;
  app.default_version = app.default_version === exec.diskpath ? '' : exec.diskpath;
  applications.update((list) => list);
}

export function removeExecutable(exec) {
  executables.update((list) =>
    list.filter((entry) => entry.version !== exec.version || entry.diskpath !== exec.diskpath),
  );
}

// Asks first; the file itself stays on disk.
export async function removeExec(exec) {
  const app = getApp(exec.app_id);
  const question = get(t)('executable.remove.confirm', { app: app?.name ?? exec.app_id, version: exec.version ?? '' });
  if (!(await dialog.ask(question))) return;
  if (app && app.default_version === exec.diskpath) {
    app.default_version = '';
    applications.update((list) => list);
  }
  try {
    removeExecutable(exec);
  } catch (err) {
    consoleOut(`Could not remove executable : ${err}`, CONSOLE_TYPE.ERR, true, true);
  }
}

// The candidate for the chosen file, or none after telling why (cancelled: silently).
export async function chooseExecCandidate() {
  const file = await selectFileFromSystem(true, [{ name: get(t)('file.exe'), extensions: ['exe'] }]);
  if (!file) return undefined;
  const candidate = await makeExecCandidate(file);
  if (!candidate) {
    consoleOut('The selected executable is not compatible with the NEX', CONSOLE_TYPE.ALR);
    return undefined;
  }
  if (candidate.existant) {
    consoleOut('This executable already exist in the NEX', CONSOLE_TYPE.WRN, false, true);
    return undefined;
  }
  return candidate;
}
