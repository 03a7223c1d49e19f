import { expect, test } from 'vitest';
import { getMinimalZoom } from '../../src/map/minimalZoom.js';

const picture = (width, height) => [
  [0, 0],
  [height, width],
];
const map = (x, y) => ({ x, y });

test.each([
  ['4000 x 3000 in 1000 x 600 (from -2 and -2.236)', map(1000, 600), picture(4000, 3000), -2],
  ['10000 x 2000 in 1000 x 600 (from -3.162)', map(1000, 600), picture(10000, 2000), -3],
  ['800 x 500 fits', map(1000, 600), picture(800, 500), 0],
  ['exactly the map size', map(1000, 600), picture(1000, 600), 0],
  ['wider only (-1.2 rounds to -1)', map(1000, 600), picture(1440, 600), -1],
  // -2.5 rounds towards positive infinity.
  ['a half', map(100, 100), picture(625, 100), -2],
  [
    'bounds not at the origin',
    map(1000, 600),
    [
      [100, 100],
      [3100, 4100],
    ],
    -2,
  ],
])('%s gives %d', (_, size, bounds, expected) => {
  expect(getMinimalZoom(size, bounds)).toBe(expected);
});

test.each([
  ['no size', undefined, picture(800, 500)],
  ['a container of no width', map(0, 600), picture(800, 500)],
  ['no bounds', map(1000, 600), undefined],
  ['empty bounds', map(1000, 600), []],
  [
    'bounds that are not numbers',
    map(1000, 600),
    [
      [0, 0],
      ['a', 5],
    ],
  ],
  ['a picture of no height', map(1000, 600), picture(800, 0)],
])('%s gives none', (_, size, bounds) => {
  expect(getMinimalZoom(size, bounds)).toBeUndefined();
});
