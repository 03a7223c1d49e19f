// The map component in jsdom, laid out by hand: what the markers show and what a click on one does.
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { project, position } from '../support/index.js';
import { settle } from '../stores/fresh.js';

vi.setConfig({ testTimeout: 30_000 });

const KORVEL_FILE = { id: 'KVP', app_id: ['KV'], filename: 'project.kvp', site: false };
const KORVEL = {
  app_id: 'KV',
  name: '',
  version: '4.2',
  diskpath: 'C:\\KORVEL.exe',
  in_production: true,
  available: true,
};

// jsdom lays nothing out: the map's container gets a size so that markers are drawn.
beforeEach(() => {
  for (const [name, value] of [
    ['clientWidth', 800],
    ['clientHeight', 600],
  ]) {
    vi.spyOn(HTMLElement.prototype, name, 'get').mockReturnValue(value);
  }
});

let cleanup;
afterEach(() => cleanup?.());

// The map on fresh page modules with `records` drawn as at stores-ready; quick launch on with
// Korvel and its one executable.
async function renderMap(records, { admin = false } = {}) {
  vi.resetModules();
  const { renderPage, quietConsole } = await import('../support/index.js');
  const spies = quietConsole();
  ({ cleanup } = await import('@testing-library/svelte'));
  const { default: MapLeaflet } = await import('../../src/map/MapLeaflet.svelte');
  const stores = {
    projects: await import('../../src/stores/projects.store.js'),
    applications: await import('../../src/stores/applications.store.js'),
    mapParam: (await import('../../src/stores/mapParam.store.js')).mapParam,
    admin: (await import('../../src/stores/admin.store.js')).adminModeActivated,
    mapType: await import('../../src/stores/mapType.store.js'),
  };
  const rendered = await renderPage(MapLeaflet, { answers: { find_project_file: KORVEL_FILE } });
  stores.admin.set(admin);
  stores.mapParam.set({
    controlMap: true,
    projectsQuickLaunch: true,
    defaultAppForQuickLaunch: 'KV',
    displayMapOnly: false,
  });
  const { applications, executables, defaultApps } = stores.applications;
  applications.set(defaultApps().map((app) => ({ ...app, visible: true })));
  executables.set([KORVEL]);
  stores.projects.addProjects(records);
  await settle();
  document.body.dispatchEvent(new Event('stores-ready'));
  return { ...rendered, ...stores, spies };
}

const marker = (container, title) => container.querySelector(`.leaflet-marker-icon[title="${title}"]`);
const launches = (calls) => calls.filter(([cmd]) => cmd === 'open_project');

test('marker titles are plain text, with the quick-launch application when it can be used', async () => {
  const { container } = await renderMap([
    project({ name: '<b>Bold</b>', positions: [position('geographic', 45, 5)] }),
    project({ name: 'Elsewhere', positions: [position('image', 10, 10)] }),
  ]);
  // Drawn at stores-ready, after the check found the project file.
  expect(marker(container, 'Korvel : <b>Bold</b>')).not.toBeNull();
  expect(container.querySelector('#leafMapDiv b')).toBeNull();
  expect(marker(container, 'Elsewhere')).toBeNull();
});

// A click, or the Enter key on the focused marker, as the keyboard sends it.
const press = (element, how) =>
  how === 'click'
    ? element.click()
    : element.dispatchEvent(new KeyboardEvent('keypress', { key: 'Enter', keyCode: 13, bubbles: true }));

test.each([
  // case, admin, placing, how -> launches, popup
  ['a user', false, null, 'click', 1, false],
  ['an administrator', true, null, 'click', 0, true],
  ['an administrator while a project is placed', true, 1, 'click', 0, false],
  ['a user pressing Enter', false, null, 'Enter', 1, false],
  ['an administrator pressing Enter', true, null, 'Enter', 0, true],
  ['an administrator pressing Enter while a project is placed', true, 1, 'Enter', 0, false],
])('a marker used by %s', async (_, admin, placing, how, launched, popup) => {
  const { container, calls, projects } = await renderMap(
    [project({ name: 'Lyon', positions: [position('geographic', 45, 5)] })],
    { admin },
  );
  projects.picking.set(placing);
  calls.length = 0;
  press(marker(container, 'Korvel : Lyon'), how);
  await settle();
  expect(launches(calls)).toHaveLength(launched);
  expect(container.querySelector('.leaflet-popup-content .details') !== null).toBe(popup);
});

test('a marker whose popup was opened once still opens it only when its click asks for it', async () => {
  const { container, calls, projects, admin } = await renderMap(
    [
      project({ name: 'Lyon', positions: [position('geographic', 45, 5)] }),
      project({ name: 'Perth', positions: [position('geographic', -30, 120)] }),
    ],
    { admin: true },
  );
  const lyon = marker(container, 'Korvel : Lyon');
  for (const how of ['click', 'Enter']) {
    press(lyon, how);
    await settle();
    expect(container.querySelector('.leaflet-popup-content .details h3').textContent).toBe('Lyon');
  }
  // Placing Perth closes the popup; Lyon's click no longer opens it.
  projects.picking.set(1);
  await settle();
  press(lyon, 'click');
  await settle();
  expect(container.querySelector('.leaflet-popup')).toBeNull();
  // Out of admin mode, the click launches and the popup stays shut.
  projects.picking.set(null);
  admin.set(false);
  calls.length = 0;
  press(lyon, 'click');
  await settle();
  expect(launches(calls)).toHaveLength(1);
  expect(container.querySelector('.leaflet-popup')).toBeNull();
});

test('a user with two executables and no default gets the popup, the title without application', async () => {
  const { container, calls, applications } = await renderMap([
    project({ name: 'Lyon', positions: [position('geographic', 45, 5)] }),
  ]);
  applications.executables.set([KORVEL, { ...KORVEL, version: '4.3', diskpath: 'C:\\KORVEL43.exe' }]);
  document.body.dispatchEvent(new Event('stores-ready'));
  calls.length = 0;
  marker(container, 'Lyon').click();
  await settle();
  expect(launches(calls)).toHaveLength(0);
  expect(container.querySelector('.leaflet-popup-content .details h3').textContent).toBe('Lyon');
});

test('the popups are released when the markers are redrawn', async () => {
  const { container } = await renderMap([project({ name: 'Lyon', positions: [position('geographic', 45, 5)] })], {
    admin: true,
  });
  marker(container, 'Korvel : Lyon').click();
  await settle();
  const content = container.querySelector('.leaflet-popup-content > div');
  expect(content.querySelector('.details')).not.toBeNull();
  document.body.dispatchEvent(new Event('stores-ready'));
  await settle();
  expect(content.querySelector('.details')).toBeNull();
  expect(container.querySelector('.leaflet-popup')).toBeNull();
});

test('stores-ready draws the projects added in the burst it ends, deleted ones left out', async () => {
  const { container, projects } = await renderMap([
    project({ name: 'Lyon', positions: [position('geographic', 45, 5)] }),
  ]);
  projects.addProjects([
    project({ name: 'Perth', positions: [position('geographic', -30, 120)] }),
    project({ name: 'Lima', positions: [position('geographic', -20, -60)], isDeleted: true }),
  ]);
  // No settling: the burst's list has not been announced yet.
  document.body.dispatchEvent(new Event('stores-ready'));
  expect(marker(container, 'Perth')).not.toBeNull();
  expect(marker(container, 'Lima')).toBeNull();
  expect(marker(container, 'Korvel : Lyon')).not.toBeNull();
});

const iconOf = (container) => container.querySelector('.leaflet-marker-icon')?.getAttribute('src');

test.each([
  // case, projectsIcon, icon data -> marker icon, errors
  ['no custom icon', '', { fittedHeight: 0, fittedWidth: 0, iconURL: '' }, './icons/logo/kiosk.ico', []],
  [
    'a custom icon not loaded yet',
    '<ICONS>\\pin.png',
    { fittedHeight: 0, fittedWidth: 0, iconURL: '' },
    './icons/logo/kiosk.ico',
    [],
  ],
  [
    'a loaded custom icon',
    '<ICONS>\\pin.png',
    { fittedHeight: 32, fittedWidth: 20, iconURL: 'asset://pin.png' },
    'asset://pin.png',
    [],
  ],
  [
    'a custom icon without size',
    '<ICONS>\\pin.png',
    { fittedHeight: 0, fittedWidth: 0, iconURL: 'asset://pin.png' },
    './icons/logo/kiosk.ico',
    ['the custom icon has no size (0 x 0)'],
  ],
])('markers with %s', async (_, projectsIcon, data, icon, errors) => {
  const { container, spies, mapType } = await renderMap([
    project({ name: 'Lyon', positions: [position('geographic', 45, 5)] }),
  ]);
  mapType.layersOptions.update((options) => ({ ...options, projectsIcon }));
  mapType.customIconData.set(data);
  await settle();
  expect(iconOf(container)).toBe(icon);
  expect(spies.ERR.mock.calls.map(([message]) => message)).toEqual(errors);
});
