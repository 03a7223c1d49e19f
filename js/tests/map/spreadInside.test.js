// A cluster's markers spread on the locked picture map stay inside it.
import { expect, test } from 'vitest';
import L from '../../src/map/leaflet.js';
import { shiftInside } from '../../src/map/spreadInside.js';

const pts = (...pairs) => pairs.map(([x, y]) => L.point(x, y));
const plain = (points) => points.map(({ x, y }) => [x, y]);
const MIN = L.point(0, 0);
const MAX = L.point(100, 80);

test.each([
  // case, points -> points
  [
    'inside: unchanged',
    [
      [10, 10],
      [50, 40],
    ],
    [
      [10, 10],
      [50, 40],
    ],
  ],
  [
    'past the top left: moved together',
    [
      [-20, -5],
      [10, 20],
    ],
    [
      [0, 0],
      [30, 25],
    ],
  ],
  [
    'past the bottom right: moved together',
    [
      [90, 70],
      [120, 95],
    ],
    [
      [70, 55],
      [100, 80],
    ],
  ],
  // Wider than the map: moved as far as the left edge allows, then held at the right one.
  [
    'wider than the map',
    [
      [-10, 40],
      [60, 40],
      [130, 40],
    ],
    [
      [0, 40],
      [70, 40],
      [100, 40],
    ],
  ],
])('a spread %s', (_, points, expected) => {
  expect(plain(shiftInside(pts(...points), MIN, MAX))).toEqual(expected);
});
