import { expect, test } from 'vitest';
import { placePosition } from '../../src/map/positions.js';
import { roundCoord } from '../../src/stores/mapType.store.js';

const geo = (a, b) => ({ type: 'geographic', coordinates: [a, b] });
const img = (a, b) => ({ type: 'image', coordinates: [a, b] });

test.each([
  ['no list yet', {}, 'image', [121, 45], [img(121, 45)]],
  ['none of that kind', { positions: [geo(1, 2)] }, 'image', [121, 45], [geo(1, 2), img(121, 45)]],
  ['one of that kind', { positions: [img(1, 2), geo(3, 4)] }, 'image', [121, 45], [img(121, 45), geo(3, 4)]],
  [
    'two of that kind: the first replaced',
    { positions: [geo(0, 0), geo(3, 4)] },
    'geographic',
    [5, 6],
    [geo(5, 6), geo(3, 4)],
  ],
])('placing with %s', (_, record, kind, coordinates, expected) => {
  const before = JSON.stringify(record);
  expect(placePosition(record, kind, coordinates)).toEqual(expected);
  expect(JSON.stringify(record)).toBe(before);
});

test.each([
  ['image', [120.6, 45.4], [121, 45]],
  ['geographic', [45.1234567, 5.9876543], [45.12346, 5.98765]],
])('a click on the %s map is stored rounded', (kind, point, stored) => {
  expect(placePosition({ positions: [] }, kind, roundCoord(point, kind))).toEqual([
    { type: kind, coordinates: stored },
  ]);
});
