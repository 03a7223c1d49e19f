// Projects, views, trees and categories.
import { get } from 'svelte/store';
import { beforeEach, expect, test } from 'vitest';
import { freshStores, linesOf, logged, settle } from './fresh.js';

let m;
let p;
let c;

// Project checks answer from `checks` (a function of the command and its arguments) when set.
let checks;

beforeEach(async () => {
  checks = undefined;
  m = await freshStores({
    find_project_file: (args) => checks?.('find_project_file', args) ?? null,
    find_kvuser_for_project: (args) => checks?.('find_kvuser_for_project', args) ?? null,
    compute_root_path: ({ path }) => path.replace('F:', '<PROJECTS>'),
  });
  ({ projects: p, categories: c } = m);
});

const project = (name, path = '', attributes = {}) => ({
  name,
  diskpath: `D:\\${name}`,
  path,
  attributes,
  positions: [],
});
const names = (rows) => rows.map((row) => (row.isSection ? `[${row.path}]` : row.name));

test('the first project defines the attribute names of the later ones', () => {
  p.addProjects([project('one', '', { a: ' x ', b: 'y' }), project('two', '', { b: 'z', c: 'w' })]);
  expect(get(p.PROJECTS[1]).attributes).toEqual({ a: '', b: 'z' });
  expect(get(p.PROJECTS[0]).attributes).toEqual({ a: 'x', b: 'y' });
});

test('ids follow the order of adding and are never reused, deleted records kept', async () => {
  p.addProjects([project('one'), { ...project('two'), id: 7 }]);
  p.deleteProject(0);
  p.addProject(project('three'));
  await settle();
  expect(get(p.projects).map(({ id, name }) => `${id}:${name}`)).toEqual(['1:two', '2:three']);
  expect(get(p.PROJECTS[0]).isDeleted).toBe(true);
});

// A project's watchers come and go with the drawn rows: an unsubscribe given twice leaves the other
// watchers in place, and a change made while nobody watched reaches the next one.
test('a project store tells each of its watchers every change, whoever stopped watching before', () => {
  p.addProject(project('one'));
  const store = p.PROJECTS[0];
  const seen = { a: [], b: [], c: [] };
  const stopA = store.subscribe((record) => seen.a.push(record.name));
  const stopB = store.subscribe((record) => seen.b.push(record.name));
  store.update((record) => ({ ...record, name: 'two' }));
  stopA();
  stopA();
  store.update((record) => ({ ...record, name: 'three' }));
  stopB();
  store.update((record) => ({ ...record, name: 'four' }));
  expect(get(store).name).toBe('four');
  const stopC = store.subscribe((record) => seen.c.push(record.name));
  store.set({ ...get(store), name: 'five' });
  stopC();
  expect(seen).toEqual({ a: ['one', 'two'], b: ['one', 'two', 'three'], c: ['four', 'five'] });
  expect(get(p.PROJECTS[0]).name).toBe('five');
});

test('deleting an unknown id warns in the log; deleting the selected project clears the selection', () => {
  p.addProject(project('one'));
  p.projectSelected.set(0);
  p.deleteProject(0);
  p.deleteProject(9);
  expect(get(p.projectSelected)).toBe(null);
  expect(logged(m.calls)).toEqual(['WARN Unable to delete project with id : 9']);
});

test.each([
  ['site and floor', { site: 'S', floor: '1' }, 'S/1'],
  ['an empty attribute skipped', { site: 'S', floor: '' }, 'S'],
  ['no value at all: the root', { site: '', floor: '' }, ''],
  ['"/" in a value adds a level', { site: 'S/North', floor: '2' }, 'S/North/2'],
])('the path in a custom view: %s', (_, attributes, path) => {
  p.loadViews({ Sites: ['site', 'floor'] });
  p.addProject(project('one', 'Cat', attributes));
  const record = get(p.PROJECTS[0]);
  expect(p.getViewPath('Sites', record)).toBe(path);
  expect(record.paths).toEqual({ default_viewname: 'Cat', Sites: path });
  expect(p.getNodeByPath(path, false, 'Sites').get().projects.has(0)).toBe(true);
});

// A name that an assignment would take for the prototype is a member like any other, saved as read.
test('an attribute and a view named __proto__ are kept as members', () => {
  p.loadViews(JSON.parse('{"__proto__": ["__proto__"], "Sites": ["site"]}'));
  p.addProjects([project('one', 'Cat', JSON.parse('{"__proto__": "x", "site": "S"}')), project('two', 'Cat')]);
  const [one, two] = [0, 1].map((id) => get(p.PROJECTS[id]));
  expect(JSON.stringify(one.attributes)).toBe('{"__proto__":"x","site":"S"}');
  expect(JSON.stringify(two.attributes)).toBe('{"__proto__":"","site":""}');
  expect(JSON.stringify(one.paths)).toBe('{"default_viewname":"Cat","__proto__":"x","Sites":"S"}');
  expect(Object.getPrototypeOf(one.paths)).toBe(Object.prototype);
  expect(JSON.stringify(m.store.getProjectsToSave()[0].attributes)).toBe('{"__proto__":"x","site":"S"}');
});

test('rows list projects first, then each category with its content when expanded', () => {
  p.addProjects([project('root one'), project('in A', 'A'), project('in A/B', 'A/B'), project('in C', 'C')]);
  c.initCategories(['A', 'A/B', 'C'], ['A/D']);
  expect(names(p.calculateFlatlist())).toEqual(['root one', '[A]', '[C]']);
  p.expandPath('A', true);
  expect(names(p.calculateFlatlist())).toEqual(['root one', '[A]', 'in A', '[A/B]', '[A/D]', '[C]']);
  expect(names(p.calculateFlatlist(undefined, true))).toEqual([
    'root one',
    '[A]',
    'in A',
    '[A/B]',
    'in A/B',
    '[A/D]',
    '[C]',
    'in C',
  ]);
  const [rootRow, categoryRow, inA] = p.calculateFlatlist(undefined, true);
  expect(rootRow).toMatchObject({ sort: '/root one', path: '/0', parentPath: '', depth: 1, isProject: true });
  expect(categoryRow).toMatchObject({ sort: 'A/', path: 'A', depth: 1, isSection: true, childNames: ['B', 'D'] });
  expect(inA).toMatchObject({ sort: 'A/in A', path: 'A/1', parentPath: 'A', depth: 2 });
  expect(p.calculateFlatlist('nope')).toBeUndefined();
});

test.each([
  ['A, A/B, C', ['A', 'A/B', 'C'], ['A/B', 'C']],
  ['A/D, A/B/C: longer first', ['A/D', 'A/B/C'], ['A/B/C', 'A/D']],
  ['a shared text prefix is not a parent', ['A', 'AB/C'], ['AB/C', 'A']],
  ['a leaf is not in a longer sibling', ['A', 'A/B', 'A/BC'], ['A/BC', 'A/B']],
  ['duplicates once, equal lengths in order', ['B/Y', 'A/X', 'B/Y'], ['B/Y', 'A/X']],
])('leaf categories of %s', (_, list, leaves) => {
  expect(c.getShortCategoryList([...list])).toEqual(leaves);
});

test.each([
  [['A/B/C'], ['A', 'A/B', 'A/B/C']],
  [
    ['B', 'A/B', 'A'],
    ['B', 'A', 'A/B'],
  ],
  [['/A//B/'], ['A', 'A/B']],
])('every category with its parents: %j', (list, full) => {
  expect(c.getFullCategoryList(list)).toEqual(full);
});

test.each([
  ['A', 'A', true],
  ['A/B', 'A', true],
  ['AB', 'A', false],
  ['A', 'A/B', false],
])('isInCategory(%s, %s)', (path, category, inside) => {
  expect(c.isInCategory(path, category)).toBe(inside);
});

test.each([
  [true, ['kept A', 'kept A/B', 'other']],
  [false, ['other']],
])('removing category A, keeping its projects: %s', async (keep, live) => {
  p.addProjects([project('kept A', 'A'), project('kept A/B', 'A/B'), project('other', 'AB')]);
  c.initCategories(['A', 'A/B', 'AB']);
  c.removeCategory('A', keep);
  await settle();
  expect(get(c.categories)).toEqual(['AB']);
  expect(get(p.projects).map(({ name }) => name)).toEqual(live);
  expect(c.categoryExists('A')).toBe(true);
  expect(names(p.calculateFlatlist())).toEqual([...(keep ? ['kept A', 'kept A/B'] : []), '[AB]']);
  if (keep) expect(get(p.PROJECTS[1]).path).toBe('');
});

test('moving a project changes its category path and gives the paths it left', () => {
  p.addProject(project('one', 'A/B'));
  expect(p.moveProject(0, 'C')).toEqual(['A/B']);
  expect(get(p.PROJECTS[0])).toMatchObject({ path: 'C', paths: { default_viewname: 'C' } });
});

test('deleting a view: the one before it becomes current, the default view the built-in one', () => {
  p.loadViews({ First: ['a'], Second: ['b'] });
  p.setDefaultView('Second');
  expect([get(p.defaultView), get(p.currentView)]).toEqual(['Second', 'Second']);
  p.deleteView('First');
  expect([get(p.currentView), get(p.defaultView)]).toEqual(['default_viewname', 'default_viewname']);
  expect(Object.keys(get(p.views))).toEqual(['default_viewname', 'Second']);
  expect(Object.keys(get(p.TREES))).toEqual(['default_viewname', 'Second']);
  p.deleteView('default_viewname');
  expect(Object.keys(get(p.views))).toEqual(['default_viewname', 'Second']);
});

test('setDefaultView with a name that is not a view selects the built-in view', () => {
  p.loadViews({ Sites: ['site'] });
  p.setDefaultView('Sites');
  p.setDefaultView('Unknown');
  expect([get(p.defaultView), get(p.currentView)]).toEqual(['default_viewname', 'default_viewname']);
});

test('renaming and deleting an attribute changes projects and views in place, order kept', () => {
  p.loadViews({ Sites: ['site', 'floor'] });
  p.addProject(project('one', '', { site: 'S', floor: '1', room: 'r' }));
  p.updateAttributeFromProjectsAndViews('site', 'place');
  expect(Object.entries(get(p.PROJECTS[0]).attributes)).toEqual([
    ['place', 'S'],
    ['floor', '1'],
    ['room', 'r'],
  ]);
  expect(get(p.views).Sites).toEqual(['place', 'floor']);
  p.deleteAttributeFromProjectsAndViews('floor');
  expect(get(p.PROJECTS[0]).attributes).toEqual({ place: 'S', room: 'r' });
  expect(get(p.views).Sites).toEqual(['place']);
  p.regenerateAllPaths();
  expect(get(p.PROJECTS[0]).paths.Sites).toBe('S');
});

test('resetDefaultTree gives the category tree an empty root', () => {
  p.addProject(project('one', 'A'));
  p.resetDefaultTree();
  expect(p.calculateFlatlist()).toEqual([]);
});

test('the recent list holds opened projects, newest first, a page opening before an older file date', async () => {
  checks = (cmd, { projectPath }) => {
    if (cmd === 'find_project_file') return { id: 'KVP' };
    return { 'D:\\old': '2020-01-01T10:00:00', 'D:\\bad': 'yesterday' }[projectPath] ?? null;
  };
  p.addProjects([project('old'), project('bad'), project('never'), project('now')]);
  await settle();
  p.markOpenedNow(3);
  await settle();
  expect(get(p.recentProjects).map(({ name, parentPath, depth }) => `${name}:${parentPath}:${depth}`)).toEqual([
    'now:/:0',
    'old:/:0',
  ]);
  expect(get(p.PROJECTS[0]).lastOpened).toBe(new Date(2020, 0, 1, 10).getTime());
  expect(get(p.PROJECTS[1]).lastOpened).toBeUndefined();
});

// A native side whose answers the test releases one by one.
function heldChecks() {
  const held = [];
  checks = (cmd, args) => new Promise((resolve) => held.push({ cmd, args, resolve }));
  return held;
}

test('a project deleted while its check runs stays deleted', async () => {
  const held = heldChecks();
  p.addProject(project('one'));
  await settle();
  p.deleteProject(0);
  held[0].resolve({ id: 'KVP' });
  await settle();
  expect(get(p.PROJECTS[0])).toMatchObject({ isDeleted: true, checking: true });
  expect(get(p.projects)).toEqual([]);
});

test('an edit made while a check runs is not reverted, and a moved folder drops the stale answer', async () => {
  const held = heldChecks();
  p.addProject(project('one'));
  await settle();
  p.PROJECTS[0].update((record) => ({ ...record, name: 'renamed', attributes: { site: 'S' } }));
  held[0].resolve({ id: 'KVP' });
  await settle();
  held[1].resolve('2024-05-01T08:00:00');
  await settle();
  expect(get(p.PROJECTS[0])).toMatchObject({
    name: 'renamed',
    attributes: { site: 'S' },
    openable: true,
    checking: false,
  });

  p.PROJECTS[0].check();
  await settle();
  p.PROJECTS[0].update((record) => ({ ...record, diskpath: 'E:\\moved' }));
  held[2].resolve(null);
  await settle();
  expect(get(p.PROJECTS[0])).toMatchObject({ diskpath: 'E:\\moved', openable: true, checking: false });
});

test.each([
  ['the older first', [0, 1]],
  ['the newer first', [1, 0]],
])('two checks answering in any order (%s): the later check decides', async (_, order) => {
  const held = heldChecks();
  p.addProject(project('one'));
  await settle();
  p.PROJECTS[0].check('F:\\new');
  await settle();
  const answers = [{ id: 'KVP' }, null];
  for (const at of order) {
    held[at].resolve(answers[at]);
    await settle();
  }
  expect(get(p.PROJECTS[0])).toMatchObject({
    diskpath: '<PROJECTS>\\new',
    openable: false,
    file_type: null,
    checking: false,
  });
});

test('a check that the native side refuses is reported, the project left unchecked', async () => {
  checks = () => Promise.reject('command find_project_file arrived before start-up');
  p.addProject(project('one'));
  await settle();
  expect(linesOf(m.consoleSpies.ERR)).toEqual(['command find_project_file arrived before start-up']);
  expect(get(p.PROJECTS[0])).toMatchObject({ file_type: p.TYPE_PROJECT, checking: false });
});

test('createStoreListFlat follows the view, the trees and the projects', async () => {
  p.loadViews({ Sites: ['site'] });
  const rows = p.createStoreListFlat(p.currentView);
  const seen = [];
  rows.subscribe((value) => seen.push(names(value)));
  p.addProjects([project('one', 'A', { site: 'S' }), project('two', '', { site: 'S' })]);
  await settle();
  p.currentView.set('Sites');
  p.expandPath('S', true);
  await settle();
  expect(seen.at(-1)).toEqual(['[S]', 'one', 'two']);
  p.currentView.set('default_viewname');
  expect(seen.at(-1)).toEqual(['two', '[A]']);
});
