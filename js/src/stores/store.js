// The shared files config.json and data.json: the load that fills every store, the dirty flag,
// and the save.
import { get, readable } from 'svelte/store';
import { admins, isAdmin } from './admin.store.js';
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { checkAdmin, computeRootPath, getAppPath, resolveRelativePath } from '../utils/system.js';
import { jsonInSlices } from '../utils/jsonInSlices.js';
import { afterNextFrame } from '../utils/nextFrame.js';
import { applications, checkAppVisibility, defaultApps, executables } from './applications.store.js';
import { categories, initCategories } from './categories.store.js';
import { addLayer, mapLayers } from './layers.store.js';
import { defaultMapParams, mapParam } from './mapParam.store.js';
import { defaultLayersOptions, initializeLayerOptionStore, layersOptions } from './mapType.store.js';
import { checkAvailableExec, formatExecs, migrateApplicationIds, withDefaultApps } from './migration.js';
import { compactPositions } from './compactPositions.js';
import { changedOnDisk, loadText, MISSING, reportChanged, sharedContent, writeShared } from './loadedFiles.js';
import { popup } from './popup.store.js';
import {
  addProjects,
  checkInSlices,
  currentProjects,
  defaultView,
  holdChecks,
  loadViews,
  projects,
  setDefaultView,
  views,
} from './projects.store.js';
import {
  buildConfigObject,
  buildDataObject,
  compareSaveData,
  deepCopy,
  getDataToSave,
  prepareProjectsToSave,
} from './savedForm.js';
import { prepareVersionConfigFolders } from '../utils/versionFolders.js';

export { migrateApplicationIds } from './migration.js';
export * from './savedForm.js';

export let CONFIG_PATH = null;
export let DATA_PATH = null;

export async function loadSharedFilePaths() {
  [CONFIG_PATH, DATA_PATH] = await getAppPath();
}

let latestSeenData = {};
// A legacy single file is split at the next save, data.json first, so no failure loses data.
let legacy = false;
// The shared file that could not be loaded; while set, nothing is saved over shared data.
let unreadable = null;

let setDirty = () => {};
export const configDirty = readable(false, (set) => {
  setDirty = set;
});

const errorText = (err) => (err instanceof Error ? err.message : String(err));

function reportInitError(err) {
  consoleOut(`Initialisation error : ${errorText(err)}`, CONSOLE_TYPE.ERR);
}

function refuseSaving(file, reason) {
  unreadable ??= file;
  consoleOut(
    `The shared file ${file} could not be loaded (${reason}); saving is disabled until the page is reloaded`,
    CONSOLE_TYPE.ERR,
    true,
    true,
  );
}

// The file's object; only a file that does not exist gives the defaults quietly.
async function readSharedFile(file, missingWarning, defaults) {
  try {
    const text = await loadText(file);
    if (text !== MISSING) return sharedContent(text);
    consoleOut(missingWarning, CONSOLE_TYPE.WRN);
  } catch (err) {
    refuseSaving(file, errorText(err));
  }
  return defaults;
}

export async function checkInitVersion(config, data = undefined) {
  const { version } = config;
  if (typeof version !== 'string') {
    refuseSaving(CONFIG_PATH, version === undefined ? 'no format version' : 'a format version that is not a text');
    return null;
  }
  if (version.startsWith('1')) {
    legacy = true;
    return config;
  }
  const dataObject =
    data ??
    (await readSharedFile(DATA_PATH, "Data file doesn't exist, it will be generated on save", buildDataObject()));
  return { ...dataObject, ...config };
}

async function initializePopupStore(saved) {
  if (!saved?.diskpath) return;
  const path = await resolveRelativePath(saved.diskpath);
  popup.update((current) => ({ ...current, ...saved, path }));
}

// Each saved layer replaces the one before, so the last one is kept.
async function initializeLayerStore(saved) {
  for (const layer of Array.isArray(saved) ? saved : []) {
    layer.path = await resolveRelativePath(layer.diskpath);
    addLayer(layer);
  }
}

// The check of the administrators that config.json names, asked at once: it crosses the bridge
// with the read of data.json rather than after it. None when config.json names none.
function earlyAdminCheck(config) {
  if (!Array.isArray(config.admins)) return undefined;
  const answer = checkAdmin(config.admins);
  // Taken only when the load's list is this one; a failure then reaches the load as before.
  answer.catch(() => {});
  return { list: config.admins, answer };
}

async function initialisationConfigStores(content, asked) {
  try {
    const adminList = content.admins ?? [];
    admins.set(adminList);
    isAdmin.set(await (asked?.list === adminList ? asked.answer : checkAdmin(adminList)));
    mapParam.set(content.map_parameters ?? defaultMapParams());
    applications.set(withDefaultApps(migrateApplicationIds(content.applications ?? defaultApps())));
    loadViews(content.views ?? {});
    setDefaultView(content.views_options?.defaultView);
    await initializePopupStore(content.popup);
    await initializeLayerStore(content.layers);
    await initializeLayerOptionStore(content.layers_options ?? defaultLayersOptions());
  } catch (err) {
    reportInitError(err);
    refuseSaving(CONFIG_PATH, 'its content could not be taken');
  }
}

function initialisationDataStores(content) {
  const execs = content.executables ?? [];
  checkAvailableExec(execs).catch(reportInitError);
  formatExecs(execs, reportInitError);
  executables.set(execs);
  const saved = content.projects ?? [];
  compactPositions(saved);
  checkInSlices();
  addProjects(saved);
  initCategories(
    saved.map((project) => project.path).filter((path) => path),
    content.categories ?? [],
  );
}

const DIRTY_SOURCES = [
  executables,
  admins,
  projects,
  categories,
  mapParam,
  applications,
  views,
  defaultView,
  mapLayers,
  layersOptions,
  popup,
];

// While the number of projects differs from the snapshot's, the data is dirty whatever their saved
// forms hold: after an import, none of thousands is made for the check.
export function evaluateDirty() {
  const seen = latestSeenData.data?.projects;
  const recounted = seen !== undefined && currentProjects().length !== seen.length;
  setDirty(recounted || compareSaveData(getDataToSave(), latestSeenData));
}

// The administrators a request for admin rights has just written to config.json: saved already,
// so they are no change waiting for the Save button.
export function adminsSaved(list) {
  if (latestSeenData.config) latestSeenData.config.admins = deepCopy(list);
  admins.set(list);
}

export async function initAllStores(configPath = CONFIG_PATH) {
  const config = await readSharedFile(
    configPath,
    "Config file doesn't exist, it will be generated on save",
    buildConfigObject(),
  );
  const asked = earlyAdminCheck(config);
  const content = (await checkInitVersion(config)) ?? {};
  try {
    await initialisationConfigStores(content, asked);
    initialisationDataStores(content);
    latestSeenData = getDataToSave();
    executables.subscribe(checkAppVisibility);
    executables.subscribe(prepareVersionConfigFolders);
    // Nothing can differ from the snapshot just taken: the first calls are skipped, not repeated.
    let subscribing = true;
    for (const source of DIRTY_SOURCES) source.subscribe(() => subscribing || evaluateDirty());
    subscribing = false;
    setDirty(false);
    document.body.dispatchEvent(new Event('stores-ready'));
  } catch (err) {
    reportInitError(err);
    refuseSaving(legacy ? CONFIG_PATH : DATA_PATH, 'its content could not be taken');
  }
}

async function writeJson(file, object) {
  const text = await jsonInSlices(object, '\t');
  // The request copies the text whole once more: after a frame, not in the stretch that joined it.
  await new Promise((resolve) => afterNextFrame(resolve));
  const written = await writeShared(file, text);
  if (!written) consoleOut(`The shared file ${file} could not be saved`, CONSOLE_TYPE.ERR, true, true);
  return written;
}

// Writes both files; a file that fails stays unsaved (dirty) and the other is not written after it.
// Nothing is written when either file changed on disk since this page loaded it. Checks waiting
// for their turn stay waiting meanwhile: the save's writes would otherwise queue behind theirs.
export async function saveConfigFile(folder = undefined) {
  const releaseChecks = holdChecks();
  try {
    return await writeSharedFiles(folder);
  } finally {
    releaseChecks();
  }
}

async function writeSharedFiles(folder) {
  if (unreadable) {
    consoleOut(`Nothing was saved: the shared file ${unreadable} could not be loaded`, CONSOLE_TYPE.ERR, true, true);
    return false;
  }
  const options = get(layersOptions);
  if (options.projectsIcon) options.projectsIcon = await computeRootPath(options.projectsIcon);
  await prepareProjectsToSave();
  const saved = getDataToSave();
  const files =
    typeof folder === 'string'
      ? { config: `${folder}config.json`, data: `${folder}data.json` }
      : { config: CONFIG_PATH, data: DATA_PATH };
  const order = legacy ? ['data', 'config'] : ['config', 'data'];
  for (const part of order) {
    if (await changedOnDisk(files[part])) {
      reportChanged(files[part]);
      return false;
    }
  }
  const written = {};
  for (const part of order) {
    written[part] = await writeJson(files[part], saved[part]);
    if (!written[part]) break;
  }
  if (written.config) legacy = false;
  // `saved` was built for this save and nothing else holds it: no copy of 20,000 projects.
  latestSeenData = {
    config: written.config ? saved.config : latestSeenData.config,
    data: written.data ? saved.data : latestSeenData.data,
  };
  evaluateDirty();
  return Boolean(written.config && written.data);
}
