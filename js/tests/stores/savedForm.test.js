// The saved form copies each field as the JSON round trip of `deepCopy` would, also where it skips
// the round trip for texts, flags and numbers.
import { expect, test } from 'vitest';
import { deepCopy, formatObj } from '../../src/stores/savedForm.js';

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
    [
      [1, , -0],
      [undefined, () => 1, Symbol('s')],
    ],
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
