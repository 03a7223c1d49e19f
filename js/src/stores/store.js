// The shared files config.json and data.json: the load that fills every store, the dirty flag,
// and the save.
import { get, readable } from 'svelte/store';
import { admins, isAdmin } from './admin.store.js';
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { checkAdmin, computeRootPath, getAppPath, resolveRelativePath } from '../utils/system.js';
import { jsonInSlices } from '../utils/jsonInSlices.js';
import { afterNextFrame, nextFrame } from '../utils/nextFrame.js';
import { applications, checkAppVisibility, defaultApps, executables } from './applications.store.js';
import { categories, initCategories } from './categories.store.js';
import { addLayer, mapLayers } from './layers.store.js';
import { defaultMapParams, mapParam } from './mapParam.store.js';
import { checkedLayerOptions, defaultLayersOptions, layersOptions, setLayerOptions } from './mapType.store.js';
import { checkAvailableExec, formatExecs, migrateApplicationIds, withDefaultApps } from './migration.js';
import { compactPositions } from './compactPositions.js';
import {
  changedOnDisk,
  loadText,
  MISSING,
  reportChanged,
  sharedContent,
  startLoad,
  writeShared,
} from './loadedFiles.js';
import { popup } from './popup.store.js';
import {
  addProjects,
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

// Reads of the shared files started before the load takes them, each taken once.
const startedReads = new Map();

function takeRead(file) {
  const started = startedReads.get(file);
  startedReads.delete(file);
  return started;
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
    const text = await loadText(file, takeRead(file));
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

// `promise`, its failure left for the one who awaits it: answers asked together are awaited in turn.
function asked(promise) {
  promise.catch(() => {});
  return promise;
}

const savedLayers = (saved) => (Array.isArray(saved) ? saved : []);

// What the config stores wait for, by the config.json member it is asked from.
const CONFIG_ANSWERS = {
  admins: (list) => checkAdmin(list),
  popup: (saved) => (saved?.diskpath ? resolveRelativePath(saved.diskpath) : Promise.resolve()),
  layers: (saved) => Promise.all(savedLayers(saved).map((layer) => resolveRelativePath(layer?.diskpath))),
  layers_options: (options) => checkedLayerOptions(options),
};

// Everything the config stores wait for, asked from config.json as soon as it is read: it crosses
// the bridge beside the read of data.json and the build of the first screen, rather than after.
function askEarly(config) {
  const early = {};
  for (const [member, ask] of Object.entries(CONFIG_ANSWERS)) {
    const value = config[member];
    if (value !== undefined) early[member] = { value, answer: asked(ask(value)) };
  }
  return early;
}

// The answer for `value`: the one asked early when the load kept that very value, else one asked now.
function answerFor(early, member, value) {
  const sent = early[member];
  return sent && sent.value === value ? sent.answer : CONFIG_ANSWERS[member](value);
}

function initializePopupStore(saved, path) {
  if (!saved?.diskpath) return;
  popup.update((current) => ({ ...current, ...saved, path }));
}

// Each saved layer replaces the one before, so the last one is kept.
function initializeLayerStore(saved, paths) {
  savedLayers(saved).forEach((layer, i) => {
    layer.path = paths[i];
    addLayer(layer);
  });
}

async function initialisationConfigStores(content, early) {
  try {
    const adminList = content.admins ?? [];
    admins.set(adminList);
    const answer = (member, value) => asked(answerFor(early, member, value));
    const adminAnswer = answer('admins', adminList);
    const popupPath = answer('popup', content.popup);
    const layerPaths = answer('layers', content.layers);
    const layerOptions = answer('layers_options', content.layers_options ?? defaultLayersOptions());
    // The stores take the answers in this order.
    isAdmin.set(await adminAnswer);
    mapParam.set(content.map_parameters ?? defaultMapParams());
    applications.set(withDefaultApps(migrateApplicationIds(content.applications ?? defaultApps())));
    loadViews(content.views ?? {});
    setDefaultView(content.views_options?.defaultView);
    initializePopupStore(content.popup, await popupPath);
    initializeLayerStore(content.layers, await layerPaths);
    setLayerOptions(await layerOptions);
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
  // The checks start once the first screen with the projects has been drawn, a slice at a time:
  // their answers, coming between its frames, would hold it (2,000 projects' some 45 ms).
  afterNextFrame(holdChecks());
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

// config.json as the load takes it, with what its stores wait for asked at once.
async function readConfig(configPath) {
  const config = await readSharedFile(
    configPath,
    "Config file doesn't exist, it will be generated on save",
    buildConfigObject(),
  );
  return { config, early: askEarly(config) };
}

// How long the page's load sequence waits at most for the config stores: a slow file never holds
// the first screen, which then shows the map alone until the map parameters are in.
const CONFIG_WAIT_MS = 50;

// The members of the content that the config stores take.
const CONFIG_MEMBERS = [
  'admins',
  'map_parameters',
  'applications',
  'views',
  'views_options',
  'popup',
  'layers',
  'layers_options',
];

// The load's first part: config.json read and the config stores set. It gives the content of both
// files (data.json merged under config.json) as `content`, which may come later: config.json's
// members win the merge, so a config.json holding all those the config stores take (as every
// save writes it) sets them without waiting for data.json.
async function loadConfigStores(configPath) {
  const { config, early } = await readConfig(configPath);
  const content = checkInitVersion(config).then((merged) => {
    // A read the load did not take (data.json beside a legacy file) would keep its text.
    startedReads.clear();
    return merged ?? {};
  });
  const whole = typeof config.version === 'string' && CONFIG_MEMBERS.every((member) => Object.hasOwn(config, member));
  await initialisationConfigStores(whole ? config : await content, early);
  return { content };
}

// The start of the load, which needs no component: the page's load sequence starts it once the
// paths are known and waits a moment for the config stores, so that the root component builds the
// first screen with them rather than redrawing it; `initAllStores` takes it.
let configLoad = null;
export function startSharedFilesLoad() {
  for (const file of [CONFIG_PATH, DATA_PATH]) startedReads.set(file, startLoad(file));
  configLoad = loadConfigStores(CONFIG_PATH);
  return Promise.race([configLoad, new Promise((resolve) => setTimeout(resolve, CONFIG_WAIT_MS))]).then(
    () => undefined,
  );
}

function takeConfigLoad(configPath) {
  const started = configPath === CONFIG_PATH ? configLoad : null;
  configLoad = null;
  return started ?? loadConfigStores(configPath);
}

export async function initAllStores(configPath = CONFIG_PATH) {
  const content = await (await takeConfigLoad(configPath)).content;
  try {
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
  await nextFrame();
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
  // The digest of the text just written took a stretch of its own: the dirty check, which looks
  // at every project, runs after a frame.
  await nextFrame();
  evaluateDirty();
  return Boolean(written.config && written.data);
}
