import { describe, expect, test } from 'vitest';
import { getList, highlightPieces, nameContains } from '../../src/projects/search.js';
import { category, paths, projectRow } from './rows.js';

// Lab and Lab/Tests and Work, collapsed; projects numbered so that ids don't hold the letters.
const allRows = [
  category('Lab'),
  projectRow(1, 'Alpha', 'Lab'),
  category('Lab/Tests'),
  projectRow(2, 'Bravo', 'Lab/Tests'),
  category('Work'),
  projectRow(3, 'Table', 'Work'),
  projectRow(4, 'Chair', 'Work'),
  projectRow(57, 'Root one'),
  category('[x]'),
  projectRow(6, 'in [x]', '[x]'),
];
const visibleRows = allRows.filter((row) => row.depth <= 1 && !row.parentPath);

describe('search', () => {
  test.each([
    ['', paths(visibleRows)],
    ['ab', ['Lab', 'Lab/1', 'Lab/Tests', 'Lab/Tests/2', 'Work', 'Work/3']],
    ['AB', ['Lab', 'Lab/1', 'Lab/Tests', 'Lab/Tests/2', 'Work', 'Work/3']],
    ['tEsTs', ['Lab', 'Lab/Tests', 'Lab/Tests/2']],
    ['57', ['/57']],
    ['[', ['[x]', '[x]/6']],
    ['x]/', ['[x]', '[x]/6']],
    ['.*', []],
  ])('%j keeps %j', (term, expected) => {
    expect(paths(getList(term, allRows, visibleRows))).toEqual(expected);
  });

  test('a new list of rows is searched as it stands, not as the list searched before', () => {
    expect(paths(getList('ab', allRows, visibleRows))).toContain('Work/3');
    const renamed = allRows.map((row) => (row.id === 3 ? { ...row, name: 'Desk' } : row));
    expect(paths(getList('ab', renamed, visibleRows))).toEqual(['Lab', 'Lab/1', 'Lab/Tests', 'Lab/Tests/2']);
  });

  test('a category whose path begins a matching name comes along, as a text prefix', () => {
    const rows = [category('A'), category('AB'), projectRow(1, 'x', 'AB')];
    expect(paths(getList('ab', rows, []))).toEqual(['A', 'AB', 'AB/1']);
  });

  test('categories whose paths differ only by case come along with a match in either', () => {
    const rows = [category('Lab'), category('lab'), projectRow(1, 'x', 'lab'), category('Lab/y')];
    expect(paths(getList('x', rows, []))).toEqual(['Lab', 'lab', 'lab/1']);
    expect(paths(getList('y', rows, []))).toEqual(['Lab', 'lab', 'Lab/y']);
  });

  // The names are searched as one text, each name ended by a line feed.
  test.each([
    ['x\ny', ['W', 'W/3']],
    ['x\n', ['W', 'W/3']],
    ['\n', ['W', 'W/3']],
    ['ends x', ['W', 'W/1']],
  ])('a term %j is found within one name, never across two', (term, expected) => {
    const rows = [
      category('W'),
      projectRow(1, 'ends x', 'W'),
      projectRow(2, 'y starts', 'W'),
      projectRow(3, 'x\ny', 'W'),
    ];
    expect(paths(getList(term, rows, []))).toEqual(expected);
  });

  test('a category is kept for a match below it only, not for one beside it', () => {
    const rows = [category('W'), category('W X'), category('W/Y'), projectRow(1, 'z', 'W X'), category('V')];
    expect(paths(getList('y', rows, []))).toEqual(['W', 'W/Y']);
  });
});

describe('highlighting', () => {
  test.each([
    ['Lab', 'ab', true],
    ['Lab', '', false],
    ['a[b', '[', true],
    ['Lab', 'x', false],
  ])('%j holds %j: %s', (name, term, expected) => {
    expect(nameContains(name, term)).toBe(expected);
  });

  test.each([
    [
      'Abracadabra',
      'ab',
      [
        ['Ab', true],
        ['racad', false],
        ['ab', true],
        ['ra', false],
      ],
    ],
    [
      '<b>a</b>',
      '<b>',
      [
        ['<b>', true],
        ['a</b>', false],
      ],
    ],
    [
      'a.c',
      '.',
      [
        ['a', false],
        ['.', true],
        ['c', false],
      ],
    ],
    ['plain', '', [['plain', false]]],
  ])('%j with %j', (name, term, expected) => {
    expect(highlightPieces(name, term).map(({ text, bold }) => [text, bold])).toEqual(expected);
  });
});
