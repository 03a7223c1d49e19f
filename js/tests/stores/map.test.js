// Map kinds, layer options, the custom icon, the image layer, the start-up picture and the modal.
import { get } from 'svelte/store';
import { beforeEach, expect, test, vi } from 'vitest';
import { fakeNative } from './fakeNative.js';
import { freshStores, settle } from './fresh.js';

let m;
let t;

beforeEach(async () => {
  m = await freshStores(fakeNative({ exists: ['<ICONS>\\pin.png'] }).answers);
  t = m.mapType;
});

test.each([
  [64, 64, [32, 32]],
  [10, 300, [3, 96]],
  [10, 10, [32, 32]],
  [100, 50, [32, 16]],
  [0, 0, undefined],
  [0, 50, [0, 96]],
])('resizeIcon of %i by %i', (height, width, fitted) => {
  expect(t.resizeIcon(height, width, 32, 96)).toEqual(fitted);
});

test.each([
  [[45.1234567, 5.9876543], 'geographic', [45.12346, 5.98765]],
  [[45.1234567, 5.9876543], 'image', [45, 6]],
  [[-0.000004, 179.999996], 'geographic', [-0, 180]],
])('roundCoord(%j, %s)', (pair, kind, rounded) => {
  expect(t.roundCoord(pair, kind)).toEqual(rounded);
});

test.each([
  [45.1234567, 'geographic', '45.1235'],
  [2, 'geographic', '2'],
  [45.1234567, 'image', '45'],
  [45.1234567, undefined, '-'],
  ['n/a', 'geographic', 'n/a'],
])('formatCoordinateValue(%s, %s)', (value, kind, text) => {
  expect(t.formatCoordinateValue(value, kind)).toBe(text);
});

test('getCoordProject gives the first position of the kind', () => {
  const project = {
    positions: [
      { type: 'image', coordinates: [1, 2] },
      { type: 'image', coordinates: [3, 4] },
    ],
  };
  expect(t.getCoordProject(project, 'image')).toEqual([1, 2]);
  expect(t.getCoordProject(project, 'geographic')).toBeUndefined();
});

test.each([
  [
    'an unknown kind and a missing icon',
    { defaultLayer: 'satellite', projectsIcon: '<ICONS>\\gone.png' },
    { defaultLayer: 'geographic', projectsIcon: '', clusterSize: { geographic: 80, image: 80 } },
  ],
  [
    'an icon on disk and no cluster size',
    { defaultLayer: 'image', projectsIcon: '<ICONS>\\pin.png', defaultZoom: 4 },
    {
      defaultLayer: 'image',
      projectsIcon: '<ICONS>\\pin.png',
      defaultZoom: 4,
      clusterSize: { geographic: 80, image: 80 },
    },
  ],
])('layer options at load: %s', async (_, options, stored) => {
  t.setLayerOptions(await t.checkedLayerOptions(options));
  expect(get(t.layersOptions)).toEqual(stored);
  expect(get(t.mapDisplayed)).toBe(stored.defaultLayer);
  expect(t.isSpecialMap()).toBe(stored.defaultLayer === 'image');
});

test('the custom icon is fitted once its picture loads; a picture without size keeps the default', async () => {
  const pictures = [];
  vi.stubGlobal(
    'Image',
    class {
      constructor() {
        pictures.push(this);
      }
    },
  );
  t.layersOptions.set({ projectsIcon: '<ICONS>\\pin.png' });
  await settle();
  Object.assign(pictures[0], { naturalHeight: 64, naturalWidth: 128 }).onload();
  expect(get(t.customIconData)).toEqual({ fittedHeight: 32, fittedWidth: 64, iconURL: pictures[0].src });
  expect(pictures[0].src).toContain(encodeURIComponent('/pkg/ICONS\\pin.png'));
  t.addIcon({ path: '<ICONS>\\empty.png' });
  await settle();
  Object.assign(pictures[1], { naturalHeight: 0, naturalWidth: 0 }).onload();
  expect(get(t.customIconData).fittedWidth).toBe(64);
  vi.unstubAllGlobals();
});

test('updateLayersDefaultDisplay takes the selected kind', () => {
  t.layersOptions.set({ defaultLayer: 'geographic' });
  t.updateLayersDefaultDisplay({ target: { value: 'image' } });
  t.updateLayersDefaultDisplay({ target: { value: '' } });
  expect([get(t.layersOptions).defaultLayer, get(t.mapDisplayed)]).toEqual(['image', 'image']);
});

test('addLayer keeps only the last layer, named "Layer Custom" when it has no name', async () => {
  const l = m.layers;
  expect(l.addLayer(undefined)).toBe(false);
  l.addLayer({ name: 'first' });
  l.addLayer(await l.createLayerData('C:\\plan.png', 1200, 800));
  expect(get(l.mapLayers)).toEqual([
    {
      path: 'C:\\plan.png',
      diskpath: 'C:\\plan.png',
      bounds: [
        [0, 0],
        [800, 1200],
      ],
      positionCenter: [400, 600],
      id: 0,
      name: 'Layer Custom',
    },
  ]);
  l.addLayer({ name: '' });
  expect(get(l.mapLayers)[0].name).toBe('');
});

test('the map parameters hold an empty list until the load', () => {
  expect(get(m.mapParam.mapParam)).toEqual([]);
});

test('setPopup merges over the store; openModal without props gives no properties', async () => {
  expect(m.popup.setPopup(null)).toBe(false);
  m.popup.setPopup(await m.popup.preparePopupData('C:\\welcome.png'));
  expect(get(m.popup.popup)).toEqual({ path: 'C:\\welcome.png', diskpath: 'C:\\welcome.png' });
  const Dialog = () => {};
  m.modal.openModal(Dialog);
  expect([get(m.modal.modalComponent), get(m.modal.modalProps)]).toEqual([Dialog, null]);
  m.modal.openModal(Dialog, { a: 1 });
  m.modal.closeModal();
  expect([get(m.modal.modalComponent), get(m.modal.modalProps)]).toEqual([null, null]);
});
