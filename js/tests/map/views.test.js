// The picture map's default view: where a new map stands and what setting that view moves.
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { createSpecialMap, removeMap } from '../../src/map/baseMaps.js';
import { applyView } from '../../src/map/views.js';

vi.mock('../../src/utils/console.js', async (original) => ({ ...(await original()), consoleOut: vi.fn() }));
vi.mock('../../src/utils/apis.js', () => ({ core: { convertFileSrc: (path) => `asset://${path}` } }));

// jsdom lays nothing out: the container is given the size of a 1000 x 600 map.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(1000);
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(600);
});

let container;
let map;
afterEach(() => {
  if (map) removeMap(map);
  container?.remove();
  vi.restoreAllMocks();
});

// A 4000 x 3000 picture: minimal zoom -2 in this map, so its zoom range is -2 to 3.
const LAYER = {
  path: 'C:\\plan.png',
  bounds: [
    [0, 0],
    [3000, 4000],
  ],
  positionCenter: [1500, 2000],
};

function build(view) {
  container = document.createElement('div');
  document.body.append(container);
  map = createSpecialMap(container, LAYER, view, true);
  const moves = [];
  map.on('zoomstart movestart', (e) => moves.push(e.type));
  const reset = () =>
    applyView(map, container, { picture: LAYER, geoView: null, pictureView: view, keep: false, allowed: true });
  return { moves, reset };
}

test.each([
  ['no default view: zoom 0 at the middle', { center: undefined, zoom: undefined }, [1500, 2000], 0],
  ['a default view of its own', { center: [1000, 1200], zoom: 1 }, [1000, 1200], 1],
  ['a default zoom past the maximal one', { center: [1000, 1200], zoom: 7 }, [1000, 1200], 3],
  ['a default zoom below the minimal one', { center: [1500, 2000], zoom: -4 }, [1500, 2000], -2],
])('a new picture map stands at its default view and setting it moves nothing: %s', (_, view, center, zoom) => {
  const { moves, reset } = build(view);
  expect(reset()).toBe(true);
  expect(moves).toEqual([]);
  expect(map.getZoom()).toBe(zoom);
  expect(map.getCenter()).toEqual(expect.objectContaining({ lat: center[0], lng: center[1] }));
  expect([map.getMinZoom(), map.getMaxZoom()]).toEqual([-2, 3]);
});

test('the reset brings a moved picture map back to its default view', async () => {
  const { moves, reset } = build({ center: [1000, 1200], zoom: 1 });
  map.setView([2000, 3000], 2, { animate: false });
  moves.length = 0;
  reset();
  expect(moves).toContain('movestart');
  expect(map.getZoom()).toBe(1);
  // The pan is animated.
  await vi.waitFor(() => expect(map.getCenter()).toEqual(expect.objectContaining({ lat: 1000, lng: 1200 })));
});
