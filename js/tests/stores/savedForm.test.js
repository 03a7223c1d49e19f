// The saved form copies each field as the JSON round trip of `deepCopy` would, also where it skips
// the round trip for texts, flags and numbers.
import { expect, test } from 'vitest';
import {
  buildConfigObject,
  buildDataObject,
  compareSaveData,
  deepCopy,
  formatObj,
} from '../../src/stores/savedForm.js';

const FIELDS = [{ id: 'value', default: 'fallback' }];

test.each([
  ['a text', 'Site é/"A"'],
  ['an empty text', ''],
  ['a lone surrogate', '\ud800x'],
  ['true', true],
  ['false', false],
  ['zero', 0],
  ['negative zero', -0],
  ['a fraction', -1.5],
  ['NaN', NaN],
  ['an infinity', Infinity],
  ['a negative infinity', -Infinity],
  ['a list holding NaN', [1, NaN, 'x']],
  ['an object', { site: 'S', inner: { n: Infinity } }],
  [
    'lists with holes, negative zero and what JSON leaves out',
    [Object.assign(new Array(3), { 0: 1, 2: -0 }), [undefined, () => 1, Symbol('s')]],
  ],
  ['members JSON leaves out', { a: undefined, b: () => 1, c: Symbol('s'), d: { e: undefined, f: null } }],
  ['a member named __proto__', JSON.parse('{"__proto__": {"x": 1}, "y": [2]}')],
  ['values with their own JSON form', { when: new Date(0), own: { toJSON: () => ({ kept: 1 }) }, list: [new Date(1)] }],
  ['an object without prototype', [Object.assign(Object.create(null), { a: 1 })]],
])('%s is saved as its JSON round trip gives it', (_, value) => {
  const saved = formatObj({ value }, FIELDS).value;
  expect(saved).toStrictEqual(deepCopy(value));
  if (typeof value === 'object') expect(saved).not.toBe(value);
});

// The dirty check compares the projects without writing them: they differ exactly when their JSON
// texts do.
const savedWith = (project) => ({ config: buildConfigObject(), data: buildDataObject([], [project], []) });
test.each([
  ['the same project', { name: 'P', attributes: { a: '1' } }, { name: 'P', attributes: { a: '1' } }],
  ['another value', { name: 'P', attributes: { a: '1' } }, { name: 'P', attributes: { a: '2' } }],
  ['the members in another order', { name: 'P', favorite: false }, { favorite: false, name: 'P' }],
  ['a member more', { name: 'P', attributes: {} }, { name: 'P', attributes: { a: '' } }],
  ['NaN and null', { name: 'P', positions: [NaN] }, { name: 'P', positions: [null] }],
  ['negative zero and zero', { name: 'P', positions: [-0] }, { name: 'P', positions: [0] }],
  ['a list and an object of the same members', { name: 'P', positions: ['x'] }, { name: 'P', positions: { 0: 'x' } }],
  ['a text and a number', { name: 'P', positions: ['1'] }, { name: 'P', positions: [1] }],
  [
    'values with their own JSON form',
    { name: 'P', when: new Date(0) },
    { name: 'P', when: '1970-01-01T00:00:00.000Z' },
  ],
])('%s: dirty as their JSON texts differ', (_, current, seen) => {
  expect(compareSaveData(savedWith(current), savedWith(seen))).toBe(JSON.stringify(current) !== JSON.stringify(seen));
});
