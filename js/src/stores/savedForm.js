// The saved form of the stores: the two objects written to config.json and data.json, and their
// comparison for the dirty flag.
import { get } from 'svelte/store';
import { admins } from './admin.store.js';
import { applications, defaultApps, executables } from './applications.store.js';
import { categories, getShortCategoryList } from './categories.store.js';
import { mapLayers } from './layers.store.js';
import { defaultMapParams, mapParam } from './mapParam.store.js';
import { defaultLayersOptions, layersOptions } from './mapType.store.js';
import { popup } from './popup.store.js';
import { currentProjects, DEFAULT_VIEW, defaultView, keptForSavedFields, views } from './projects.store.js';
import { nextFrame } from '../utils/nextFrame.js';

export const CONFIG_VERSION = '2.5';
export const DATA_VERSION = '1.2';

// A falsy value is returned as it is.
export function deepCopy(value) {
  return value ? JSON.parse(JSON.stringify(value)) : value;
}

// `read` takes the field's value from the record, in place of its member `id`.
const field = (id, fallback, func = undefined, read = undefined) => ({ id, default: fallback, func, read });

const EXECUTABLE_FIELDS = [
  field('app_id', ''),
  field('name', ''),
  field('diskpath', ''),
  field('in_production', false),
];
const PROJECT_FIELDS = [
  field('name', ''),
  field('diskpath', ''),
  field(
    'path',
    '',
    (path) => String(path).replace(/^\/+/, ''),
    (record) => (record.paths ? record.paths[DEFAULT_VIEW] : record.path),
  ),
  field('attributes', {}),
  field('positions', []),
  field('favorite', false),
];
const APPLICATION_FIELDS = [field('id', ''), field('name', ''), field('default_version', '')];
const LAYER_FIELDS = [
  field('type', 'image'),
  field('name', ''),
  field('diskpath', ''),
  field('bounds', []),
  field('initialZoom', 0),
  field('minimalZoom', -1),
  field('positionCenter', []),
  field('defaultCenter', [0, 0]),
  field('defaultZoom', 0),
];
const LAYER_OPTION_FIELDS = Object.entries(defaultLayersOptions()).map(([id, fallback]) => field(id, fallback));
const POPUP_FIELDS = [field('diskpath', '')];

// A number as JSON writes it: NaN and the infinities as null, -0 as 0.
const asJsonNumber = (value) => (Number.isFinite(value) ? value + 0 : null);

// A plain list or object, whose copy JSON would make member by member.
const isPlain = (value, prototype) => Object.getPrototypeOf(value) === prototype && typeof value.toJSON !== 'function';

// What the JSON round trip gives inside a list or an object, built without it: the saved form of
// thousands of projects is built at load and at every change for the dirty flag.
function jsonCopy(value) {
  if (typeof value === 'string' || typeof value === 'boolean' || value === null) return value;
  if (typeof value === 'number') return asJsonNumber(value);
  if (typeof value !== 'object') return undefined;
  if (Array.isArray(value) && isPlain(value, Array.prototype)) {
    // Made at its length: a list from Array.from keeps room to grow, in each of the thousands of
    // small lists (positions, their pairs) of the saved projects.
    const copy = new Array(value.length);
    for (let at = 0; at < value.length; at++) copy[at] = jsonCopy(value[at]) ?? null;
    return copy;
  }
  if (!isPlain(value, Object.prototype) || Object.hasOwn(value, '__proto__')) return JSON.parse(JSON.stringify(value));
  const copy = {};
  for (const key of Object.keys(value)) {
    const member = jsonCopy(value[key]);
    if (member !== undefined) copy[key] = member;
  }
  return copy;
}

// What `deepCopy` gives.
function copyOf(value) {
  if (typeof value === 'number') return !value || Number.isFinite(value) ? value : null;
  return value ? jsonCopy(value) : value;
}

// Missing or null takes the field's default; anything else (false, 0, "") is kept.
export function formatObj(record, fields = undefined) {
  if (!fields) return deepCopy(record);
  const saved = {};
  for (const { id, default: fallback, func, read } of fields) {
    const value = read && record ? read(record) : record?.[id];
    saved[id] = copyOf(value === undefined || value === null ? fallback : func ? func(value) : value);
  }
  return saved;
}

export function filterSavedInfos(list, fields = undefined) {
  return list.map((record) => formatObj(record, fields));
}

export function buildConfigObject(
  adminList = [],
  mapParameters = defaultMapParams(),
  apps = defaultApps(),
  layers = [],
  layerOptions = defaultLayersOptions(),
  customViews = {},
  defaultViewName = DEFAULT_VIEW,
  startupPicture = { path: '', diskpath: '' },
) {
  return {
    version: CONFIG_VERSION,
    admins: adminList,
    map_parameters: mapParameters,
    applications: apps,
    layers,
    layers_options: layerOptions,
    views: customViews,
    views_options: { defaultView: defaultViewName },
    popup: startupPicture,
  };
}

export function buildDataObject(execs = [], projectList = [], categoryList = []) {
  return { version: DATA_VERSION, executables: execs, projects: projectList, categories: categoryList };
}

// The path is the built-in view's, read in place: a copy of each record to give it would be made
// for thousands of projects at load.
const projectToSave = (record) => formatObj(record, PROJECT_FIELDS);

// A project's saved form is shared by every saved form made until its record changes: nothing
// that reads a saved form may change it.
export function getProjectsToSave(list = currentProjects()) {
  return list.map((record) => keptForSavedFields(record, projectToSave));
}

// Projects whose saved form is made between two frames.
const SLICE = 2000;

// Makes the saved forms of the projects that have none kept, a slice at a time with a frame drawn
// in between: after an import, 20,000 of them.
export async function prepareProjectsToSave() {
  const list = currentProjects();
  for (let at = 0; at < list.length; at += SLICE) {
    getProjectsToSave(list.slice(at, at + SLICE));
    await nextFrame();
  }
}

function customViewsToSave(all) {
  const { [DEFAULT_VIEW]: builtIn, ...custom } = all;
  return Object.fromEntries(Object.entries(custom).map(([name, list]) => [name, deepCopy(list ?? [])]));
}

export function getDataToSave(
  layerOptions = get(layersOptions),
  adminList = get(admins),
  mapParameters = get(mapParam),
  apps = get(applications),
  execs = get(executables),
  projectList = currentProjects(),
  categoryList = get(categories),
  allViews = get(views),
  defaultViewName = get(defaultView),
  layers = get(mapLayers),
  startupPicture = get(popup),
) {
  const config = buildConfigObject(
    deepCopy(adminList),
    deepCopy(mapParameters),
    filterSavedInfos(apps, APPLICATION_FIELDS),
    filterSavedInfos(layers, LAYER_FIELDS),
    formatObj(layerOptions, LAYER_OPTION_FIELDS),
    customViewsToSave(allViews),
    defaultViewName,
    formatObj(startupPicture, POPUP_FIELDS),
  );
  const data = buildDataObject(
    filterSavedInfos(execs, EXECUTABLE_FIELDS),
    getProjectsToSave(projectList),
    getShortCategoryList(categoryList),
  );
  return { config, data };
}

// True when two values of the saved form have the same JSON text, members in the same order,
// without writing it: the dirty check compares 20,000 projects after each change.
function sameJson(a, b) {
  const x = typeof a === 'number' ? asJsonNumber(a) : a;
  const y = typeof b === 'number' ? asJsonNumber(b) : b;
  if (x === y) return true;
  const object = (value) => typeof value === 'object' && value !== null;
  const plain = (value) => isPlain(value, Array.prototype) || isPlain(value, Object.prototype);
  if ((object(x) && !plain(x)) || (object(y) && !plain(y))) return JSON.stringify(x) === JSON.stringify(y);
  if (!object(x) || !object(y)) return false;
  if (Array.isArray(x) !== Array.isArray(y)) return false;
  const keys = Object.keys(x);
  const others = Object.keys(y);
  return keys.length === others.length && keys.every((key, at) => key === others[at] && sameJson(x[key], y[key]));
}

// True when `current` differs from `seen` in any member, by index or key of the current side.
const differsByMember = (current, seen, same = sameJson) =>
  Object.keys(current).some((key) => !same(current[key], seen?.[key]));
const sameText = (a, b) => String(a) === String(b);

// True at the first difference, checked in a fixed order: versions, counts, layer options,
// then every element.
export function compareSaveData(current, seen) {
  const [c, s] = [current.config, seen.config];
  const [cd, sd] = [current.data, seen.data];
  const options = (side) => side.layers_options ?? {};
  const checks = [
    () => c.version !== s.version,
    () => cd.version !== sd.version,
    () => c.admins.length !== s.admins.length,
    () => c.popup.diskpath !== s.popup.diskpath,
    () => c.applications.length !== s.applications.length,
    () => cd.executables.length !== sd.executables.length,
    () => Object.keys(c.views).length !== Object.keys(s.views).length,
    () => cd.projects.length !== sd.projects.length,
    () => cd.categories.length !== sd.categories.length,
    () => c.layers.length !== s.layers.length,
    () => options(c).defaultLayer !== options(s).defaultLayer,
    () => options(c).projectsIcon !== options(s).projectsIcon,
    () => options(c).defaultZoom !== options(s).defaultZoom,
    () => options(c).defaultCenter?.[0] !== options(s).defaultCenter?.[0],
    () => options(c).defaultCenter?.[1] !== options(s).defaultCenter?.[1],
    () => options(c).clusterSize?.geographic !== options(s).clusterSize?.geographic,
    () => options(c).clusterSize?.image !== options(s).clusterSize?.image,
    () => c.views_options.defaultView !== s.views_options.defaultView,
    () => differsByMember(c.admins, s.admins, sameText),
    () => differsByMember(c.map_parameters ?? {}, s.map_parameters),
    () => differsByMember(c.applications, s.applications),
    () => differsByMember(cd.executables, sd.executables),
    () => differsByMember(cd.projects, sd.projects),
    () => differsByMember(cd.categories, sd.categories, sameText),
    () => differsByMember(c.views, s.views),
    () => differsByMember(c.layers, s.layers),
  ];
  return checks.some((check) => check());
}
