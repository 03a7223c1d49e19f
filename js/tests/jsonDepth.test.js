// The nesting bound is read from the text before parsing: what lies inside a string never counts,
// however its quotes and backslashes are escaped.
import { expect, test } from 'vitest';
import { nestsDeeperThan } from '../src/utils/files.js';

const nested = (depth) => '['.repeat(depth) + ']'.repeat(depth);

test.each([
  ['three levels', nested(3), false],
  ['four levels', nested(4), true],
  ['brackets inside a text', `["[[[[{{{{"]`, false],
  ['an escaped quote before brackets of the text', `["\\"[[[[", 1]`, false],
  ['an escaped backslash ends the text', `["a\\\\", ${nested(3)}]`, true],
  ['three backslashes then a quote stay inside the text', `["\\\\\\"[[[["]`, false],
  ['a text never closed', `["[[[[`, false],
  ['levels that close before others open', `[${nested(2)}, ${nested(2)}, {"a": [1]}]`, false],
])('%s', (_, text, deeper) => {
  expect(nestsDeeperThan(text, 3)).toBe(deeper);
});
