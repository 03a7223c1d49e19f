// What the project tree's context menu offers.
import { expect, test } from 'vitest';
import { managerAvailable, menuItems, placePath } from '../../src/Components/contextMenu/menuItems.js';
import { category, projectRow } from '../projects/rows.js';

const TREE = 'default_viewname';
const ADD = 'project.add';
const CREATE = 'context.create';
const CATEGORY = 'category.add';
const EDIT = ['context.rename', 'context.remove'];

test.each([
  ['the list, the tree, a manager', null, TREE, true, [ADD, CREATE, CATEGORY]],
  ['the list, the tree, no manager', null, TREE, false, [ADD, CATEGORY]],
  ['the list, a custom view', null, 'Sites', true, [ADD, CREATE]],
  ['a category, the tree', category('A'), TREE, false, [ADD, CATEGORY, ...EDIT]],
  ['a category, a custom view', category('S1'), 'Sites', true, [ADD, CREATE]],
  ['a project, the tree', projectRow(1, 'P', 'A'), TREE, true, [ADD, CREATE, CATEGORY, ...EDIT]],
  ['a project, a custom view', projectRow(1, 'P', 'S1'), 'Sites', false, [ADD, ...EDIT]],
])('%s', (_, row, view, canCreate, items) => {
  expect(menuItems(row, view, canCreate)).toEqual(items);
});

test.each([
  ['an available manager', [{ app_id: 'KVM', available: true }], true],
  ['a manager not on disk', [{ app_id: 'KVM', available: false }], false],
  ['a manager not checked yet', [{ app_id: 'KVM' }], false],
  ['Korvel only', [{ app_id: 'KV', available: true }], false],
])('creating needs %s', (_, execs, can) => {
  expect(managerAvailable(execs)).toBe(can);
});

test.each([
  ['no row: the root', null, ''],
  ['a category: itself', category('A/12'), 'A/12'],
  ['a project: its category', projectRow(1, 'P', 'A/12'), 'A/12'],
  ['a project at the root', projectRow(1, 'P'), ''],
])('the place of %s', (_, row, place) => {
  expect(placePath(row)).toBe(place);
});
