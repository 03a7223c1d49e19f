// The projects: one store per project (index = id, never reused, deleted ones kept), the live
// list, the selection, the views with one category tree each, and the recent list.
import { derived, get, writable } from 'svelte/store';
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { parseKvuserDate } from '../utils/kvuserDate.js';
import { nextTask } from '../utils/nextTask.js';
import { ownMember, setMember } from '../utils/ownMembers.js';
import { computeRootPath, findKvUserForProject, findProjectFile } from '../utils/system.js';
import { makeCheckQueue } from './checkQueue.js';
import { makeRoot } from './tree.js';

export { TYPE_NODE, NodePrototype, makeTreeNode } from './tree.js';

export const DEFAULT_VIEW = 'default_viewname';

// A project not checked yet.
export const TYPE_PROJECT = Symbol('project not checked');

export const PROJECTS = [];
// The latest value of each project store, by id.
const values = [];
// By id, what was made from a project's saved fields, kept until its record changes otherwise than
// in its check's own fields (also when changed in place): its saved form is made once, not at each
// dirty check.
const madeFromSaved = [];

const _projects = writable([]);
export const projects = { subscribe: _projects.subscribe };
export const projectSelected = writable(null);
export const picking = writable(null);
export const views = writable({ [DEFAULT_VIEW]: [] });
export const currentView = writable(DEFAULT_VIEW);
export const defaultView = writable(DEFAULT_VIEW);
export const TREES = writable({});

let trees = {};
TREES.subscribe((value) => {
  trees = value;
});
// Read for every project added: a `get` of the store would subscribe and unsubscribe each time.
let viewsNow = {};
views.subscribe((value) => {
  viewsNow = value;
});

// Project changes and tree changes come in bursts (a load, thousands of check answers): the live
// list is rebuilt and the trees announced once per burst, not once per change.
let refreshPending = false;
// While a bulk addition yields to the page between its slices, the announcement waits for its end.
let held = false;
// While queued checks run, their answers that change no saved field are announced once, when the
// last has answered: each announcement looks at every project, the dirty check's copy of the saved
// form among them. The rows follow their own stores meanwhile.
let checkOnly = false;
let unannounced = false;

const liveValues = () => values.filter((value) => value && !value.isDeleted);

function refresh() {
  refreshPending = false;
  _projects.set(liveValues());
  TREES.update((value) => value);
}

function scheduleRefresh() {
  if (refreshPending) return;
  refreshPending = true;
  setTimeout(() => refreshPending && !held && refresh());
}

// The live list now, for callers that cannot wait for the burst to end (the save).
export function currentProjects() {
  if (refreshPending) refresh();
  return get(projects);
}

// What `make` gives for `record`, kept while the project's saved fields stay as they are: for the
// record it was made from and for the store's current value (the live list is announced after its
// checks' answers). Made anew for any other record.
export function keptForSavedFields(record, make) {
  const kept = madeFromSaved[record.id];
  const current = values[record.id] === record;
  if (kept && (current || kept.record === record)) return kept.made;
  const made = make(record);
  if (current) madeFromSaved[record.id] = { record, made };
  return made;
}

// The live records now, without announcing them: a reader that only draws them (the map at
// stores-ready) leaves the list's subscribers, the dirty check among them, to the burst's end.
export function liveProjects() {
  return refreshPending ? liveValues() : get(projects);
}

const newRoot = (view) => makeRoot(view, scheduleRefresh);
TREES.set({ [DEFAULT_VIEW]: newRoot(DEFAULT_VIEW) });

export function projectUpdated() {
  scheduleRefresh();
}

export const mostRecent = (a, b) => b.lastOpened - a.lastOpened;
export const isRecentProject = (record) => record.lastOpened !== undefined && record.lastOpened !== null;

export const recentProjects = derived(projects, (list) =>
  list
    .filter(isRecentProject)
    .sort(mostRecent)
    .map((record) => getProjectData(record, PROJECTS[record.id], '/', 0)),
);

// Attribute values are texts; a hand-edited value of another kind is taken as its text.
function attributeText(value) {
  if (value === undefined || value === null) return '';
  if (typeof value === 'string') return value.trim();
  return (typeof value === 'object' ? JSON.stringify(value) : String(value)).trim();
}

// Made for each project at every load: written without the lists of pairs a generic form makes.
export function formatAttributes(attributes, names) {
  const keys = names?.length ? names : Object.keys(attributes ?? {});
  const formatted = {};
  for (const key of keys) setMember(formatted, key, attributeText(ownMember(attributes, key)));
  return formatted;
}

// The project's path in `view`: the category path in the built-in view, else the non-empty values
// of the view's attributes joined with "/".
export function getViewPath(view, record) {
  if (view === DEFAULT_VIEW) return record.path ?? '';
  let path = '';
  for (const name of viewsNow[view] ?? []) {
    const value = ownMember(record.attributes, name);
    if (value) path = path ? `${path}/${value}` : `${value}`;
  }
  return path;
}

export function generatePaths(record) {
  const paths = {};
  for (const view of Object.keys(viewsNow)) setMember(paths, view, getViewPath(view, record));
  return paths;
}

export function getNodeByPath(path, create = false, view = DEFAULT_VIEW) {
  let node = trees[view];
  for (const name of String(path ?? '')
    .split('/')
    .filter(Boolean)) {
    if (!node) return undefined;
    node = node.get().getChildByName(name, create);
  }
  return node;
}

// What a bulk addition of projects keeps while it runs: the nodes it fills (`touched`), announced
// each once at its end rather than once per project, and each node it found with its path, looked
// up once rather than once per project.
const newBulk = () => ({ touched: new Set(), found: new Map() });

// Adds project `id` to `node`, within `bulk` when there is one.
function addToNode(node, id, bulk) {
  if (bulk) {
    node.get().addProject(id);
    bulk.touched.add(node);
  } else node.addProject(id);
}

// The node of `path` in `view`, made when missing, and its own path; none when the view has no tree.
function nodeAt(path, view, bulk) {
  let inView = bulk?.found.get(view);
  if (bulk && !inView) bulk.found.set(view, (inView = new Map()));
  const known = inView?.get(path);
  if (known) return known;
  const node = getNodeByPath(path, true, view);
  const found = node && { node, path: node.path() };
  if (found) inView?.set(path, found);
  return found;
}

// Puts project `id` in node `target` of `view`; in the built-in view its record takes the path.
function place(id, target, view, bulk = undefined) {
  addToNode(target, id, bulk);
  if (view !== DEFAULT_VIEW) return;
  const targetPath = target.path();
  PROJECTS[id]?.update((record) => ({
    ...record,
    path: targetPath,
    paths: { ...record.paths, [DEFAULT_VIEW]: targetPath },
  }));
}

export function moveProject(id, path, view = DEFAULT_VIEW) {
  const target = getNodeByPath(path, true, view);
  if (!target) return [];
  const left = trees[view].get().removeProject(id);
  place(id, target, view);
  return left;
}

export function getProjectStore(id) {
  return PROJECTS[id];
}

// A row of the list pages for `record`, the value of `store`; none for a deleted project.
export function getProjectData(record, store, parentPath, depth, view = DEFAULT_VIEW) {
  if (!record || record.isDeleted) return null;
  return {
    file_type: record.file_type,
    id: record.id,
    sort: `${parentPath}/${record.name}`,
    path: `${parentPath}/${record.id}`,
    name: record.name,
    depth,
    isProject: true,
    store,
    isDeleted: record.isDeleted,
    generation: record.generation,
    view,
    parentPath,
  };
}

// The row of project `id`, for a tree's `flat`: from the latest value kept, since a flat of every
// project runs at each burst's end and reading each store anew costs a subscription per row.
export const projectRow = (id, parentPath, depth, view) =>
  getProjectData(values[id], PROJECTS[id], parentPath, depth, view);

export function calculateFlatlist(view = DEFAULT_VIEW, all = false) {
  return trees[view]?.get().flat(projectRow, all);
}

// Every change of the live list is announced with TREES at the burst's end (see refresh), so the
// rows are built once per burst, not once for each of the two.
export function createStoreListFlat(viewStore, extraStore, all = false) {
  const sources = [viewStore, TREES, extraStore].filter(Boolean);
  return derived(sources, ([view]) => calculateFlatlist(view, all));
}

const ROOTED = /^<(PROJECTS|EXECUTABLES|LAYERS|ICONS|POPUP)>/;
export const isRootPrefixed = (diskpath) => ROOTED.test(diskpath);

// A folder under a root in its root-prefixed form. Only a folder that lies under a root is
// rewritten: any other (a share, another drive) keeps its text as stored, never the host's form.
// A folder stored with its root is given as it is, not as a promise, so that its check's first
// request leaves at once.
function storedForm(diskpath) {
  if (typeof diskpath !== 'string' || diskpath === '' || ROOTED.test(diskpath)) return diskpath;
  return computeRootPath(diskpath)
    .catch(() => diskpath)
    .then((stored) => (typeof stored === 'string' && ROOTED.test(stored) ? stored : diskpath));
}

const checks = makeCheckQueue(() => {
  if (!unannounced) return;
  unannounced = false;
  scheduleRefresh();
});

// A save holds the checks that have not started yet; gives the release.
export const holdChecks = () => checks.hold();

// What the disk says of the project at `diskpath`.
async function inspect(diskpath) {
  const fileType = await findProjectFile(diskpath);
  const openable = fileType !== null && fileType !== undefined;
  const lastOpened = openable ? parseKvuserDate(await findKvUserForProject(diskpath)) : null;
  const found = { diskpath, file_type: fileType, openable };
  if (lastOpened !== null) found.lastOpened = lastOpened;
  return found;
}

// A change of the check's own fields only, not of the saved ones.
function checkState(store, update) {
  checkOnly = true;
  try {
    store.update(update);
  } finally {
    checkOnly = false;
  }
}

// Checks project `id` as it was when the check started (generation `started`). A check applies
// only to the state it was started for: a newer check, a deletion or a change of the folder
// meanwhile drops its answer.
async function runCheck(id, started, newPath) {
  const store = PROJECTS[id];
  const stillCurrent = () => values[id].generation === started;
  const from = values[id].diskpath;
  let found;
  try {
    const target = newPath === undefined ? storedForm(from) : computeRootPath(newPath);
    found = await (typeof target?.then === 'function' ? target.then(inspect) : inspect(target));
  } catch (err) {
    // A check that cannot run leaves the project unchecked rather than checking forever.
    if (stillCurrent()) checkState(store, (value) => ({ ...value, checking: false }));
    throw err;
  }
  if (!stillCurrent()) return;
  const moved = newPath === undefined && values[id].diskpath !== from;
  if (moved) checkState(store, (value) => ({ ...value, checking: false }));
  else {
    const apply =
      found.diskpath === values[id].diskpath ? (update) => checkState(store, update) : (update) => store.update(update);
    apply((value) => ({ ...value, ...found, checking: false, generation: value.generation + 1 }));
  }
}

// A change of project `id`'s record, kept as its latest value.
function recordChanged(id, value) {
  values[id] = value;
  if (!checkOnly) madeFromSaved[id] = undefined;
  if (checkOnly && checks.busy()) unannounced = true;
  else projectUpdated();
}

// The store of project `id`: its latest value is `values[id]`, kept as it is set rather than
// through a subscription of its own; `check` checks the project anew, at its folder or at
// `newPath`. Thousands of projects are watched by a few drawn rows and dialogs at most: their
// subscribers are given a store of the toolkit's own, made for the first and dropped after the
// last, and the check's work lives in shared functions, so a project nobody watches carries no
// closures and no subscriber set.
class ProjectStore {
  constructor(id) {
    this.id = id;
    this.watched = null;
    this.watchers = 0;
  }

  set(value) {
    recordChanged(this.id, value);
    this.watched?.set(value);
  }

  update(change) {
    this.set(change(values[this.id]));
  }

  subscribe(run, invalidate) {
    this.watched ??= writable(values[this.id]);
    this.watchers += 1;
    const stop = this.watched.subscribe(run, invalidate);
    let stopped = false;
    return () => {
      if (stopped) return;
      stopped = true;
      stop();
      this.watchers -= 1;
      if (!this.watchers) this.watched = null;
    };
  }

  check(newPath) {
    checkState(this, (value) => ({ ...value, checking: true, generation: value.generation + 1 }));
    return runCheck(this.id, values[this.id].generation, newPath);
  }
}

const firstLive = () => values.find((value) => value && !value.isDeleted);

const reportCheckFailure = (err) => consoleOut(err, CONSOLE_TYPE.ERR);

// `first`: the first live project, whose attribute names every new project takes; `bulk`: the
// bulk addition it is part of.
export function addProject(record, first = firstLive(), bulk = undefined) {
  const attributes = formatAttributes(record.attributes ?? {}, first ? Object.keys(first.attributes) : []);
  const id = PROJECTS.length;
  // The id is always the index: a record carrying an id of its own must not break the lookup.
  const full = { file_type: TYPE_PROJECT, generation: 0, isRecent: false, ...record, id, attributes, checking: true };
  full.paths = generatePaths(full);
  PROJECTS.push(new ProjectStore(id));
  recordChanged(id, full);
  // A new id is in no node yet: no walk of the whole tree to take it out first.
  for (const view in full.paths) {
    const path = full.paths[view];
    const target = nodeAt(path || '/', view, bulk);
    // A record that holds its category's path already (every saved one at load) is not copied
    // again to be given it.
    if (view === DEFAULT_VIEW && target?.path === full.path) addToNode(target.node, id, bulk);
    else if (target) place(id, target.node, view, bulk);
  }
  // A new project's record says it is checking from the start; its check waits for its turn.
  checks.add(() => runCheck(id, full.generation).catch(reportCheckFailure));
  return PROJECTS.length;
}

// The checks of the projects added start once all are in: a check started amid the additions
// (its first request sent at once) made each addition after it slower, 2,000 of them twice as slow.
export function addProjects(list) {
  let first = firstLive();
  const bulk = newBulk();
  const releaseChecks = checks.hold();
  try {
    for (const record of list) {
      addProject(record, first, bulk);
      first ??= values[PROJECTS.length - 1];
    }
    for (const node of bulk.touched) node.dirty();
  } finally {
    releaseChecks();
  }
}

const SLICE = 500;

// The same as `addProjects`, a slice at a time with the page drawing in between; the live list and
// the trees are announced once, at the end, and the checks start after.
export async function addProjectsInSlices(list) {
  held = true;
  const releaseChecks = checks.hold();
  try {
    for (let at = 0; at < list.length; at += SLICE) {
      addProjects(list.slice(at, at + SLICE));
      await nextTask();
    }
  } finally {
    held = false;
    refresh();
    releaseChecks();
  }
}

export function deleteProject(id) {
  const store = PROJECTS[id];
  if (!store) {
    consoleOut(`Unable to delete project with id : ${id}`, CONSOLE_TYPE.WRN, true);
    return;
  }
  store.update((record) => ({ ...record, isDeleted: true, generation: record.generation + 1 }));
  if (get(projectSelected) === id) projectSelected.set(null);
}

export function markOpenedNow(id) {
  PROJECTS[id]?.update((record) => ({ ...record, lastOpened: Date.now() }));
}

export function isFavorite(record) {
  return record.favorite ?? false;
}

const liveStores = () => PROJECTS.filter((store) => !values[store.id].isDeleted);

// Renames or removes one attribute key in place, keeping the order of the other keys.
function rewriteAttributes(attributes, rename) {
  const entries = Object.entries(attributes);
  for (const key of Object.keys(attributes)) delete attributes[key];
  for (const [key, value] of entries) {
    const newKey = rename(key);
    if (newKey !== null) setMember(attributes, newKey, value);
  }
}

function rewriteAttributeEverywhere(rename) {
  for (const store of liveStores()) {
    store.update((record) => {
      rewriteAttributes(record.attributes, rename);
      return record;
    });
  }
  views.update((all) => {
    for (const [view, names] of Object.entries(all)) {
      if (view !== DEFAULT_VIEW) all[view] = names.map(rename).filter((name) => name !== null);
    }
    return all;
  });
}

export function deleteAttributeFromProjectsAndViews(name) {
  rewriteAttributeEverywhere((key) => (key === name ? null : key));
}

export function updateAttributeFromProjectsAndViews(oldName, newName) {
  rewriteAttributeEverywhere((key) => (key === oldName ? newName : key));
}

export function expandPath(path, expanded) {
  const node = getNodeByPath(path, false, get(currentView));
  if (!node) return;
  node.get().expanded = expanded;
  node.dirty();
}

export function expandFolders(expanded) {
  const root = trees[get(currentView)];
  if (!root) return;
  const walk = (node) => {
    node.expanded = expanded;
    node.children.forEach((child) => walk(child.get()));
  };
  walk(root.get());
  root.dirty();
}

export function setTreeDirty(view) {
  trees[view]?.dirty();
}

export function createCustomTree(view) {
  if (view === DEFAULT_VIEW) return;
  TREES.update((all) => ({ ...all, [view]: newRoot(view) }));
}

export function resetDefaultTree() {
  TREES.update((all) => ({ ...all, [DEFAULT_VIEW]: newRoot(DEFAULT_VIEW) }));
}

// Recomputes the project's paths and places it in each of `viewNames`.
function redoProjectByViews(store, viewNames) {
  const record = get(store);
  const paths = { ...record.paths, ...generatePaths(record) };
  store.update((value) => ({ ...value, paths }));
  for (const view of viewNames) moveProject(record.id, paths[view] || '/', view);
}

export function loadViews(given) {
  views.update((all) => ({ ...all, ...given }));
  const names = Object.keys(given);
  names.forEach(createCustomTree);
  for (const store of liveStores()) redoProjectByViews(store, names);
}

export function deleteView(name) {
  const names = Object.keys(get(views));
  const at = names.indexOf(name);
  if (name === DEFAULT_VIEW || at < 0) return;
  currentView.set(names[at - 1] ?? names[at + 1]);
  defaultView.set(DEFAULT_VIEW);
  views.update(({ [name]: removed, ...rest }) => rest);
  TREES.update(({ [name]: removed, ...rest }) => rest);
}

export function setDefaultView(name) {
  const chosen = Object.hasOwn(get(views), name ?? '') ? name : DEFAULT_VIEW;
  if (chosen === get(defaultView)) return;
  defaultView.set(chosen);
  currentView.set(chosen);
}

export function regenerateAllPaths() {
  const names = Object.keys(get(views));
  names.forEach(createCustomTree);
  for (const store of liveStores()) redoProjectByViews(store, names);
}
