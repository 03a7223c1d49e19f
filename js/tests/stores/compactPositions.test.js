// The positions a load keeps are those it read: whatever a hand-edited data.json holds in them, a
// save writes them back as they were.
import { expect, test } from 'vitest';
import { compactPositions } from '../../src/stores/compactPositions.js';

test.each([
  [
    'one position on each map',
    [
      { type: 'geographic', coordinates: [45.76404, 4.83566] },
      { type: 'image', coordinates: [120, 340] },
    ],
  ],
  ['an unknown map kind', [{ type: 'floor 2', coordinates: [1, 2] }]],
  ['members of its own, before and after', [{ note: 'x', type: 'image', coordinates: [1, 2], z: { a: [1] } }]],
  ['the coordinates first', [{ coordinates: [1, 2], type: 'geographic' }]],
  ['null and missing members', [{ type: null, coordinates: null }, { coordinates: [3, 4, 5] }, {}]],
  ['no position', []],
  ['a null list', null],
  ['no list', undefined],
])('%s: the same JSON text, members in the same order', (_, positions) => {
  const read = () => JSON.parse(JSON.stringify([{ name: 'P', positions, favorite: false }]));
  const projects = read();
  compactPositions(projects);
  expect(JSON.stringify(projects)).toBe(JSON.stringify(read()));
  expect(projects).toStrictEqual(read());
});

test('each project keeps lists of its own: changing one leaves the others as they were', () => {
  const projects = JSON.parse(
    JSON.stringify([
      { positions: [{ type: 'image', coordinates: [1, 2] }] },
      { positions: [{ type: 'image', coordinates: [1, 2] }] },
    ]),
  );
  compactPositions(projects);
  projects[0].positions[0].coordinates[0] = 9;
  projects[0].positions.push({ type: 'geographic', coordinates: [3, 4] });
  expect(projects[1]).toStrictEqual({ positions: [{ type: 'image', coordinates: [1, 2] }] });
});
