// The saved files' text written in slices is the text JSON.stringify writes, byte for byte.
import { expect, test } from 'vitest';
import { jsonInSlices } from '../src/utils/jsonInSlices.js';

const project = (at) => ({
  name: `P${at}\n"é"`,
  attributes: at % 2 ? { lot: String(at) } : {},
  positions: at % 3 ? [] : [{ type: 'geographic', coordinates: [45.5, at] }],
  favorite: at % 5 === 0,
  gone: undefined,
});

test.each([
  [
    'a saved data file',
    {
      version: '1.2',
      executables: [],
      projects: Array.from({ length: 4321 }, (_, at) => project(at)),
      categories: ['A', 'A/B'],
    },
  ],
  [
    'a long list holding what JSON writes as null',
    { list: Array.from({ length: 4001 }, (_, at) => [undefined, () => at, NaN, at][at % 4]) },
  ],
  ['lists inside long lists', { views: Array.from({ length: 2500 }, (_, at) => [[at], { deep: [[]] }]) }],
  ['members JSON leaves out, and an empty list and object', { a: undefined, b: () => 1, c: [], d: {}, e: null }],
  ['an empty object', {}],
  [
    'a long list with its own JSON form',
    {
      when: Object.assign(
        Array.from({ length: 2100 }, () => 1),
        { toJSON: () => 'once' },
      ),
    },
  ],
  ['a list at the top', Array.from({ length: 900 }, (_, at) => ({ at }))],
  ['a text at the top', 'x\ny'],
])('%s', async (_, value) => {
  expect(await jsonInSlices(value, '\t')).toBe(JSON.stringify(value, null, '\t'));
});

test('the page gets turns while a long list is written', async () => {
  let turns = 0;
  const counting = setInterval(() => (turns += 1));
  await jsonInSlices({ projects: Array.from({ length: 9000 }, (_, at) => project(at)) }, '\t');
  clearInterval(counting);
  expect(turns).toBeGreaterThan(0);
});
