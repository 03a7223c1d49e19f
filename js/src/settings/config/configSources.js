// What each configuration dialog edits: the files with their paths, the parameter table, and the
// folder that path values are made relative to.
import { path } from '../../utils/apis.js';
import { paramsForApp, PROJECT_PARAMS } from '../../utils/configParams.js';
import { consoleOut, CONSOLE_TYPE } from '../../utils/console.js';
import {
  getAppConfigFiles,
  getAppConfigPath,
  getFolderParent,
  getProjectConfigFiles,
  resolveRelativePath,
} from '../../utils/system.js';
import { getAppFromExe } from '../../stores/applications.store.js';
import { prepareVersionConfigFolder } from '../../utils/versionFolders.js';

// The catalogue's rows, each with its path in `folder`.
async function inFolder(files, folder) {
  return Promise.all(files.map(async (file) => ({ ...file, path: await path.join(folder, file.filename) })));
}

export async function getProjectConfig(project) {
  const folder = await path.join(await resolveRelativePath(project.diskpath), 'DATA');
  return { folder, configFiles: await inFolder(await getProjectConfigFiles(), folder), table: PROJECT_PARAMS };
}

// Korvel's files lie beside the executable; an Ostrel executable's in its version's folder
// (made when missing, so its edits never land in the default folder shared by later versions).
export async function getExecConfigFolder(exec, diskpath = exec.diskpath) {
  switch (exec.app_id) {
    case 'KV':
    case 'KVM':
      return path.join(await getFolderParent(diskpath), 'PROGRAMDATA');
    case 'OL':
      return (await prepareVersionConfigFolder(exec)) ?? getAppConfigPath('OL', null);
    default:
      return getFolderParent(diskpath);
  }
}

export async function getExecConfigFiles(exec, diskpath = exec.diskpath) {
  return inFolder(await getAppConfigFiles(exec.app_id), await getExecConfigFolder(exec, diskpath));
}

// An executable stored without its application gets it from its file; one that no application
// recognises has no table and no files. An executable that is not available has no files.
export async function getExecConfig(exec) {
  if (!exec) {
    consoleOut("No executable given to the function 'getExecConfig'", CONSOLE_TYPE.ERR, true);
    return undefined;
  }
  if (!exec.app_id) {
    const app = await getAppFromExe(await resolveRelativePath(exec.diskpath));
    if (app) exec.app_id = app.id;
  }
  const folder = await getExecConfigFolder(exec);
  if (!exec.app_id) return { folder, configFiles: undefined, table: undefined };
  const configFiles = exec.available ? await getExecConfigFiles(exec) : undefined;
  return { folder, configFiles, table: paramsForApp(exec.app_id) };
}

// An application's own files: those of its default folder.
export async function getAppConfig(app) {
  const folder = await getAppConfigPath(app.id, null);
  return { folder, configFiles: await inFolder(await getAppConfigFiles(app.id), folder), table: paramsForApp(app.id) };
}
