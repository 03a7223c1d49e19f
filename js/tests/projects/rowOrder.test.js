import { expect, test } from 'vitest';
import { everythingOpen } from '../../src/projects/expandChoice.js';
import { sortRows } from '../../src/projects/rowOrder.js';
import { category, paths, projectRow } from './rows.js';

test.each([
  ['a root project before the categories', [category('Alpha'), projectRow(1, 'Zeta')], ['/1', 'Alpha']],
  [
    'a sub-category between projects by name',
    [projectRow(3, 'gamma', 'C'), category('C/beta'), projectRow(2, 'alpha', 'C'), category('C')],
    ['C', 'C/2', 'C/beta', 'C/3'],
  ],
  ['a category followed by its content', [category('B'), projectRow(1, 'a', 'A'), category('A')], ['A', 'A/1', 'B']],
])('sort: %s', (_, rows, expected) => {
  expect(paths(sortRows(rows))).toEqual(expected);
});

test('sorting leaves the given list as it was', () => {
  const rows = [category('B'), category('A')];
  sortRows(rows);
  expect(paths(rows)).toEqual(['B', 'A']);
});

test.each([
  ['no row', [], true],
  ['projects and open categories', [projectRow(1, 'a'), category('A', true)], true],
  ['a closed category', [category('A', true), category('A/B', false)], false],
])('everything open with %s: %s', (_, rows, expected) => {
  expect(everythingOpen(rows)).toBe(expected);
});
