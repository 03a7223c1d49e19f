// Quick launch from a marker: which executable it uses, and the guard against a second launch of
// the same project within a few seconds.
import { get } from 'svelte/store';
import { adminModeActivated } from '../stores/admin.store.js';
import { applications, executables, getApp } from '../stores/applications.store.js';
import { mapParam } from '../stores/mapParam.store.js';
import { getSelectableExecs } from '../projects/offeredExecs.js';

export const QUICK_LAUNCH_GUARD_MS = 10000;

// What the quick launch depends on, read from the stores now.
export function quickStartContext() {
  return {
    params: get(mapParam),
    apps: get(applications),
    execs: get(executables),
    admin: get(adminModeActivated),
  };
}

// The quick-launch application when it can be used at all; none otherwise.
function quickStartApp({ params, apps }) {
  const appId = params?.defaultAppForQuickLaunch;
  if (!appId) return undefined;
  const app = getApp(appId, apps ?? []);
  return app?.visible ? app : undefined;
}

// The executables the launch may choose from: those on disk, and for a user not in admin mode only
// those the launch buttons offer.
const candidates = (app, { execs, admin }) => getSelectableExecs(execs ?? [], app.id, admin, true);

export function quickStartUsable(record, context = quickStartContext()) {
  if (!record?.openable) return false;
  const app = quickStartApp(context);
  if (!app) return false;
  const execs = candidates(app, context);
  if (!app.default_version) return execs.length === 1;
  return execs.some((exec) => exec.diskpath === app.default_version);
}

export function getQuickStartExec(context = quickStartContext()) {
  const app = quickStartApp(context);
  if (!app) return undefined;
  let execs = candidates(app, context);
  if (app.default_version && execs.length > 1) execs = execs.filter((exec) => exec.diskpath === app.default_version);
  return execs[0];
}

// The name put before the project's in its marker's title; none when quick launch cannot be used.
export function quickStartAppName(record, context = quickStartContext()) {
  return quickStartUsable(record, context) ? quickStartApp(context).name : undefined;
}

// True unless the project was opened less than the guard ago.
export function quickLaunchDue(lastOpened, now = Date.now()) {
  if (typeof lastOpened !== 'number' || !Number.isFinite(lastOpened)) return true;
  return now - lastOpened > QUICK_LAUNCH_GUARD_MS;
}
