// Coordinate texts of the project editor.
import { expect, test } from 'vitest';
import { getProjectCoords, isValidCoordsText, strToCoords } from '../../src/projects/editor/coords.js';
import { position, project } from '../support/index.js';

test.each([
  ['45.123456, 5.5', 'geographic', [45.12346, 5.5]],
  ['-12.5,300.49', 'image', [-12, 300]],
  ['2.5, -2.5', 'image', [3, -2]],
  ['0.000005,1', 'geographic', [0.00001, 1]],
  ['7.,  8', 'geographic', [7, 8]],
  ['45.1 , 5', 'geographic', null],
  ['45.1; 5', 'geographic', null],
  [' 45.1, 5', 'geographic', null],
  ['45.1, 5 ', 'geographic', null],
  ['+45, 5', 'geographic', null],
  ['1e3, 5', 'geographic', null],
  ['.5, 5', 'geographic', null],
  ['1, 2, 3', 'geographic', null],
  ['abc', 'geographic', null],
  ['', 'geographic', null],
])('%j on the %s map reads as %j', (text, kind, pair) => {
  expect(strToCoords(text, kind)).toEqual(pair);
});

test.each([
  ['', true],
  ['   ', true],
  [undefined, true],
  ['1, 2', true],
  ['1;2', false],
])('the field text %j is valid: %s', (text, valid) => {
  expect(isValidCoordsText(text)).toBe(valid);
});

test('a field shows the first position of its kind, or nothing', () => {
  const record = project({
    positions: [position('image', 10, 20), position('geographic', 45.5, 5), position('geographic', 1, 1)],
  });
  expect(getProjectCoords(record, 'geographic')).toBe('45.5, 5');
  expect(getProjectCoords(record, 'image')).toBe('10, 20');
  expect(getProjectCoords(project(), 'image')).toBe('');
});
