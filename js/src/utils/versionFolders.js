// Every Ostrel version gets its own configuration folder, a copy of the default folder taken the
// first time the version is seen, so edits of the defaults reach only versions added later.
import { path } from './apis.js';
import { writeDefaultConfigFiles } from './confWriters.js';
import { checkPathExist, copyFolder, getAppConfigPath, getFolderParent } from './system.js';

const OSTREL = 'OL';

// A version names a folder only when it is one plain name, as the native side requires; any
// other version uses the default folder.
export function isPlainVersion(version) {
  return (
    typeof version === 'string' && version !== '' && version !== '.' && version !== '..' && !/[\\/:<>]/.test(version)
  );
}

// The same work asked again while it runs is shared, not repeated: two chains never write the
// default folder or copy into one version folder side by side.
function sharedWhileRunning(run) {
  const running = new Map();
  return (key) => {
    if (!running.has(key))
      running.set(
        key,
        run(key).finally(() => running.delete(key)),
      );
    return running.get(key);
  };
}

// The default folder, each of its files written from the table defaults where it is missing: a
// default folder that a crash left half written, or that another launcher is writing now, is
// completed before it is copied, never copied as it is.
const ensureDefaultFolder = sharedWhileRunning(async () => {
  await writeDefaultConfigFiles(OSTREL, { missingOnly: true });
  return getAppConfigPath(OSTREL, null);
});

const copyIntoVersionFolder = sharedWhileRunning(async (version) => {
  const folder = await versionFolderPath(version);
  if (await checkPathExist(folder)) return folder;
  await copyFolder(await ensureDefaultFolder(), folder);
  return folder;
});

async function versionFolderPath(version) {
  return path.join(await getFolderParent(await getAppConfigPath(OSTREL, null)), version);
}

const hasOwnFolder = (exec) => exec?.app_id === OSTREL && isPlainVersion(exec.version);

// The configuration folder of an Ostrel executable: its version's folder, made first when
// missing. Null for an executable that uses the default folder.
export function prepareVersionConfigFolder(exec) {
  return hasOwnFolder(exec) ? copyIntoVersionFolder(exec.version) : Promise.resolve(null);
}

// On every change of the executables store: one chain per executable, not awaited; a failure
// leaves the version on the default folder until the next change.
export function prepareVersionConfigFolders(execs) {
  for (const exec of execs ?? []) prepareVersionConfigFolder(exec).catch(() => {});
}
