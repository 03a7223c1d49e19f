// The map panel: every control changes the map stores at once.
import { fireEvent } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import LayersPanel from '../../src/settings/map/LayersPanel.svelte';
import { applications } from '../../src/stores/applications.store.js';
import { mapLayers } from '../../src/stores/layers.store.js';
import { mapParam } from '../../src/stores/mapParam.store.js';
import { layersOptions, mapDisplayed } from '../../src/stores/mapType.store.js';
import { renderPanel, settle, texts } from './panels.js';

const params = (fields = {}) => ({
  displayMapOnly: false,
  controlMap: true,
  projectsQuickLaunch: false,
  defaultAppForQuickLaunch: '',
  ...fields,
});
const withParams = (fields) => () => mapParam.set(params(fields));

test('switching quick opening off forgets its application, and the store settles', async () => {
  const { container } = await renderPanel(LayersPanel, {
    admin: true,
    stores: withParams({ projectsQuickLaunch: true, defaultAppForQuickLaunch: 'OL' }),
  });
  expect(container.querySelector('#quickOpenApp').value).toBe('OL');
  let changes = 0;
  const stop = mapParam.subscribe(() => changes++);
  await fireEvent.click(container.querySelector('#quickOpen input[type="checkbox"]'));
  await settle();
  stop();
  expect(get(mapParam)).toEqual(params());
  expect(changes).toBe(3);
  expect(container.querySelector('#quickOpenApp')).toBeNull();
  await fireEvent.click(container.querySelector('#quickOpen input[type="checkbox"]'));
  expect(container.querySelector('#quickOpenApp').value).toBe('');
});

test.each([
  ['unset becomes allowed', undefined, true],
  ['a saved refusal stays', false, false],
  ['a saved permission stays', true, true],
])('pan and zoom when the panel opens: %s', async (_, controlMap, after) => {
  const { container } = await renderPanel(LayersPanel, { admin: true, stores: withParams({ controlMap }) });
  expect(get(mapParam).controlMap).toBe(after);
  expect(container.querySelector('#panZoom input').checked).toBe(after);
});

test('a cluster slider follows its value, 0 reading as grouping off', async () => {
  const { container } = await renderPanel(LayersPanel, {
    admin: true,
    stores: () => layersOptions.update((options) => ({ ...options, clusterSize: { geographic: 80, image: 0 } })),
  });
  expect(texts(container, '.clusterValue')).toEqual(['80 pixels', 'Grouping off']);
  const [geographic] = container.querySelectorAll('#clusterSizeInput');
  expect([geographic.min, geographic.max, geographic.step]).toEqual(['0', '200', '1']);
  await fireEvent.input(geographic, { target: { value: '0' } });
  expect(get(layersOptions).clusterSize).toEqual({ geographic: 0, image: 0 });
  expect(texts(container, '.clusterValue')).toEqual(['Grouping off', 'Grouping off']);
});

test('choosing the image map at start switches the map shown at once', async () => {
  const { container } = await renderPanel(LayersPanel, { admin: true });
  await fireEvent.change(container.querySelector('#mapType'), { target: { value: 'image' } });
  expect(get(layersOptions).defaultLayer).toBe('image');
  expect(get(mapDisplayed)).toBe('image');
});

test('the page style buttons set the map alone or beside the projects', async () => {
  const { container } = await renderPanel(LayersPanel, { admin: true });
  const [half, full] = container.querySelectorAll('#mapDisplayType button');
  expect([half.classList.contains('selected'), full.classList.contains('selected')]).toEqual([true, false]);
  await fireEvent.click(full);
  expect(get(mapParam).displayMapOnly).toBe(true);
  expect([half.classList.contains('selected'), full.classList.contains('selected')]).toEqual([false, true]);
});

test('outside admin mode the style and kind are shown disabled, the pictures told absent, the rest hidden', async () => {
  const { container } = await renderPanel(LayersPanel, { admin: false });
  expect([...container.querySelectorAll('#mapDisplayType button')].map((button) => button.disabled)).toEqual([
    true,
    true,
  ]);
  expect(container.querySelector('#mapType').disabled).toBe(true);
  expect(texts(container, 'p.none')).toEqual(['No background image', 'No custom marker icon']);
  for (const hidden of ['#clusterRanges', '#panZoom', '#quickOpen', '#bgButton']) {
    expect(container.querySelector(hidden)).toBeNull();
  }
});

test.each([
  [
    'no visible application offers only the disabled entry',
    [],
    ['Application for the quick opening', 'No application available'],
  ],
  ['the visible applications are offered', ['KV', 'OL'], ['Application for the quick opening', 'Korvel', 'Ostrel']],
])('the quick opening list: %s', async (_, visible, entries) => {
  const { container } = await renderPanel(LayersPanel, {
    admin: true,
    stores: () => {
      mapParam.set(params({ projectsQuickLaunch: true }));
      applications.update((apps) => apps.map((app) => ({ ...app, visible: visible.includes(app.id) })));
    },
  });
  expect(texts(container, '#quickOpenApp option')).toEqual(entries);
  await fireEvent.change(container.querySelector('#quickOpenApp'), { target: { value: visible[1] ?? '' } });
  expect(get(mapParam).defaultAppForQuickLaunch).toBe(visible[1] ?? '');
});

test.each([
  ['yes removes the background', true, []],
  ['no keeps it', false, [{ path: '/pkg/layers/plan.png', diskpath: '<LAYERS>\\plan.png', id: 0 }]],
])('removing the background asks first: %s', async (_, answer, left) => {
  const { container } = await renderPanel(LayersPanel, {
    admin: true,
    answers: { 'dialog.ask': answer },
    stores: () => mapLayers.set([{ path: '/pkg/layers/plan.png', diskpath: '<LAYERS>\\plan.png', id: 0 }]),
  });
  await fireEvent.click(container.querySelector('#trashButton'));
  await settle();
  expect(get(mapLayers)).toEqual(left);
});
