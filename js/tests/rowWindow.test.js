import { expect, test } from 'vitest';
import { rowWindow } from '../src/Components/rowWindow.js';

// Rows 26 pixels high, a margin of 10 rows, a box of 10 rows unless said.
test.each([
  ['at the top', 1000, 0, 260, { first: 0, end: 20 }],
  ['half a row down', 1000, 13, 260, { first: 0, end: 21 }],
  ['in the middle', 1000, 2600, 260, { first: 90, end: 120 }],
  ['past the end of a list that got shorter', 1000, 1e6, 260, { first: 980, end: 1000 }],
  ['a list shorter than the box', 5, 0, 260, { first: 0, end: 5 }],
  ['a list shorter than the box, scrolled before it shrank', 5, 2600, 260, { first: 0, end: 5 }],
  ['a box not laid out yet', 1000, 0, 0, { first: 0, end: 10 }],
  ['no row', 0, 0, 260, { first: 0, end: 0 }],
])('%s', (_, count, scrollTop, height, expected) => {
  expect(rowWindow(count, scrollTop, height)).toEqual(expected);
});
