// Which executables a launch button offers and which it preselects. Users not in admin mode are
// offered, and given, only executables in production and on disk, never Korvel Manager's: the
// default executable is preselected for them only when it is one of those.

const MANAGER_APP = 'KVM';

const offeredToUsers = (exec) => exec.in_production === true && exec.available === true;

// The executables of `appId` offered; with `onlyAvailable`, those on disk alone.
export function getSelectableExecs(execs, appId, admin, onlyAvailable = false) {
  if (!admin && appId === MANAGER_APP) return [];
  return execs.filter(
    (exec) => exec.app_id === appId && (admin ? !onlyAvailable || exec.available === true : offeredToUsers(exec)),
  );
}

// The application's default executable when it is on disk; null otherwise.
export function getDefaultExec(execs, app) {
  if (!app) return null;
  return (
    execs.find((exec) => exec.app_id === app.id && exec.diskpath === app.default_version && exec.available === true) ??
    null
  );
}

// What a launch button shows for `app`: the offered list, its part on disk, the default executable
// and the one preselected (null when none).
export function chooseExecs(execs, app, admin) {
  const appId = app?.id;
  const offered = getSelectableExecs(execs, appId, admin);
  const available = getSelectableExecs(execs, appId, admin, true);
  const defaultExec = getDefaultExec(execs, app);
  const defaultAllowed = defaultExec !== null && (admin || offered.includes(defaultExec));
  return { offered, available, defaultExec, selected: defaultAllowed ? defaultExec : (available[0] ?? null) };
}
