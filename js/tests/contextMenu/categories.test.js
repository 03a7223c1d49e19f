// Category names, making, renaming and removing categories of the category tree.
import { get } from 'svelte/store';
import { beforeEach, expect, test, vi } from 'vitest';
import { freshStores, settle } from '../stores/fresh.js';
import { category, projectRow } from '../projects/rows.js';

vi.setConfig({ testTimeout: 30_000 });

let m;
let names;
let ops;
let removal;

beforeEach(async () => {
  m = await freshStores({ find_project_file: null });
  names = await import('../../src/Components/contextMenu/categoryNames.js');
  ops = await import('../../src/Components/contextMenu/categoryOps.js');
  removal = await import('../../src/Components/contextMenu/categoryRemoval.js');
});

const record = (name, path) => ({ name, diskpath: `D:\\${name}`, path, attributes: {}, positions: [] });

// The category tree holding `paths`, and one project per entry of `projects` (name -> category).
function tree(paths, projects = {}) {
  m.projects.addProjects(Object.entries(projects).map(([name, path]) => record(name, path)));
  m.categories.initCategories(Object.values(projects), paths);
}

const pathOf = (id) => get(m.projects.getProjectStore(id)).path;

test.each([
  ['Top/Sub to Other, Top/Other existing', category('Top/Sub'), 'Other', false],
  ['Top/Sub to Sub, unchanged', category('Top/Sub'), 'Sub', true],
  ['Top/Sub to " Sub ", unchanged once trimmed', category('Top/Sub'), ' Sub ', true],
  ['TopSub/Sub to Other: TopSub/Other is free', category('TopSub/Sub'), 'Other', true],
  ['Top/Sub to Free', category('Top/Sub'), 'Free', true],
  ['Top/Sub to A/B: one level only', category('Top/Sub'), 'A/B', false],
  ['Top/Sub to white space', category('Top/Sub'), '   ', false],
  ['a project to a name that is a category', projectRow(0, 'P', 'Top'), 'Other', true],
  ['a project to A/B', projectRow(0, 'P', 'Top'), 'A/B', true],
  ['a project to nothing', projectRow(0, 'P', 'Top'), '', false],
])('renaming %s', (_, row, newName, valid) => {
  tree(['Top/Sub', 'Top/Other', 'TopSub/Sub']);
  expect(names.validName(row, newName)).toBe(valid);
});

test('renaming Top moves the projects of Top and of Top/Sub, and the categories, to New', async () => {
  tree(['Top/Sub', 'Else'], { direct: 'Top', deeper: 'Top/Sub', outside: 'Else', lookalike: 'TopX' });
  expect(ops.renameCategory(category('Top'), 'New')).toBe(true);
  await settle();
  expect([0, 1, 2, 3].map(pathOf)).toEqual(['New', 'New/Sub', 'Else', 'TopX']);
  expect(get(m.categories.categories)).toEqual(['New', 'New/Sub', 'Else', 'TopX']);
  expect(m.categories.categoryExists('New/Sub')).toBe(true);
  expect(m.store.getProjectsToSave().map((saved) => saved.path)).toEqual(['New', 'New/Sub', 'Else', 'TopX']);
  const rows = m.projects.calculateFlatlist('default_viewname', true).map((row) => row.path);
  expect(rows).toContain('New/Sub/1');
});

test('a category name holding "/" is refused and nothing moves', () => {
  tree(['Top'], { direct: 'Top' });
  expect(ops.renameCategory(category('Top'), 'A/B')).toBe(false);
  expect(pathOf(0)).toBe('Top');
  expect(get(m.categories.categories)).toEqual(['Top']);
});

test('adding X/Y at the root makes X and X/Y, lists both and opens X', () => {
  tree(['A']);
  expect(ops.createCategory('X/Y', true)).toBe(true);
  expect(get(m.categories.categories)).toEqual(['A', 'X', 'X/Y']);
  expect(m.projects.getNodeByPath('X').get().expanded).toBe(true);
  expect(m.projects.calculateFlatlist().map((row) => row.path)).toEqual(['A', 'X', 'X/Y']);
  expect(ops.createCategory('X/Y', true)).toBe(false);
  expect(ops.createCategory('A/B', false)).toBe(true);
  expect(get(m.categories.categories)).toEqual(['A', 'X', 'X/Y', 'A/B']);
});

test.each([
  ['without keeping them, the projects go and so does the selection', false, null, [true, true, true, false]],
  ['keeping them, they move to the root', true, 1, [false, false, false, false]],
])('removing a category of 3 projects %s', async (_, keep, selected, deleted) => {
  tree(['Top/Sub'], { a: 'Top', b: 'Top/Sub', c: 'Top/Sub', d: '' });
  m.projects.projectSelected.set(1);
  expect(removal.getCategoryInfo('Top').map((row) => row.id)).toEqual([0, 1, 2]);
  removal.removePath('Top', keep);
  await settle();
  expect([0, 1, 2, 3].map((id) => Boolean(get(m.projects.getProjectStore(id)).isDeleted))).toEqual(deleted);
  expect(get(m.projects.projectSelected)).toBe(selected);
  expect(get(m.categories.categories)).toEqual([]);
  if (keep) expect([0, 1, 2].map(pathOf)).toEqual(['', '', '']);
});
