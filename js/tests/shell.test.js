// The page shell: the head's buttons, the main area and the start-up picture.
import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import * as admin from '../src/admin.js';
import VqrNex from '../src/VqrNex.svelte';
import { mapParam } from '../src/stores/mapParam.store.js';
import { closeModal } from '../src/stores/modal.store.js';
import * as popup from '../src/stores/popup.store.js';
import * as projects from '../src/stores/projects.store.js';
import * as system from '../src/utils/system.js';
import { dataFile, deferredShown, quietConsole, renderPage, sharedFiles } from './support/index.js';

const settle = async (rounds = 8) => {
  for (let i = 0; i < rounds; i++) await new Promise((resolve) => setTimeout(resolve));
};

// The stores of one page life, as a new page finds them.
beforeEach(() => {
  mapParam.set([]);
  popup.popup.set({});
  closeModal();
  admin.adminModeActivated.set(false);
  admin.isAdmin.set(false);
  admin.admins.set([]);
  projects.projectSelected.set(null);
});

// The top component after the load, with the shared files given.
async function shell({
  config,
  data = undefined,
  kiosk = false,
  admin: listed = false,
  locale = 'en',
  answers = {},
} = {}) {
  const files = sharedFiles({ config, data: data ?? dataFile() });
  const page = await renderPage(VqrNex, {
    answers: { ...files, is_kiosk: kiosk, write_file: true, check_path_exist: true, ...answers },
    locale,
    admin: listed,
  });
  quietConsole();
  await settle();
  return { ...page, admin, popup, projects, system };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

const has = (selector) => document.querySelector(selector) !== null;
const textOf = (selector) => document.querySelector(selector)?.textContent.trim();
const mapParameters = (displayMapOnly) => ({
  displayMapOnly,
  controlMap: true,
  projectsQuickLaunch: false,
  defaultAppForQuickLaunch: '',
});

test.each([
  ['before the map parameters are loaded', 'full', false, { answers: { read_file: () => new Promise(() => {}) } }],
  ['with the map alone', 'full', false, { config: { version: '2.5', map_parameters: mapParameters(true) } }],
  ['with the project column', 'partial', true, { config: { version: '2.5', map_parameters: mapParameters(false) } }],
  ['with map parameters lacking the flag', 'full', false, { config: { version: '2.5', map_parameters: {} } }],
])('%s the map is %s wide; project column %s', async (_, width, column, options) => {
  await shell(options);
  expect(document.querySelector('#map').className).toContain(width);
  expect(has('.project-section')).toBe(column);
  expect(has('#leafMapDiv')).toBe(true);
});

test.each([
  // admin, kiosk: admin buttons, settings button
  [true, false, true, true],
  [true, true, false, false],
  [false, false, false, true],
  [false, true, false, false],
])(
  'admin %s, kiosk %s: admin buttons %s, settings button %s; the language button always',
  async (admin, kiosk, adminButtons, settings) => {
    await shell({ config: { version: '2.5' }, admin, kiosk });
    expect(has('#admin')).toBe(adminButtons);
    expect(has('#settings')).toBe(settings);
    expect(has('#lang-switch')).toBe(true);
  },
);

test('Save and Cancel show in admin mode only and are enabled only while the data is dirty', async () => {
  const m = await shell({ config: { version: '2.5', admins: ['user'] }, admin: true });
  expect(has('#save') || has('#undo')).toBe(false);
  await fireEvent.click(document.querySelector('#admin'));
  expect(document.querySelector('#admin').className).toContain('activated');
  expect(document.querySelector('#admin').title).toBe('Leave admin mode');
  expect([document.querySelector('#save').disabled, document.querySelector('#undo').disabled]).toEqual([true, true]);
  m.admin.admins.update((list) => [...list, 'someone']);
  await settle();
  expect([document.querySelector('#save').disabled, document.querySelector('#undo').disabled]).toEqual([false, false]);
  m.calls.length = 0;
  await fireEvent.click(document.querySelector('#save'));
  // The default paths: the click event is no folder. Each file is sent after a frame.
  const written = () => m.calls.filter(([cmd]) => cmd === 'write_file').map(([, { filePath }]) => filePath);
  await vi.waitFor(() =>
    expect(written()).toEqual(['/pkg/NEX/app/public/config/config.json', '/pkg/NEX/app/public/config/data.json']),
  );
  await vi.waitFor(() => expect(document.querySelector('#save').disabled).toBe(true));
});

test('Cancel reloads the page', async () => {
  const m = await shell({ config: { version: '2.5' }, admin: true });
  const reload = vi.fn();
  vi.stubGlobal('location', { reload });
  m.admin.adminModeActivated.set(true);
  m.admin.admins.set(['someone']);
  await settle();
  await fireEvent.click(document.querySelector('#undo'));
  expect(reload).toHaveBeenCalledOnce();
});

test('the settings button swaps the project pages for the settings and clears the selection', async () => {
  const m = await shell({ config: { version: '2.5', map_parameters: mapParameters(false) } });
  m.projects.projectSelected.set(3);
  await fireEvent.click(document.querySelector('#settings'));
  await deferredShown();
  expect([has('#settingsWindow'), has('#map'), has('.project-section'), has('#settings')]).toEqual([
    true,
    false,
    false,
    false,
  ]);
  expect(get(m.projects.projectSelected)).toBe(null);
  expect(textOf('#home')).toBe('Home');
  // Kiosk mode starting while the settings are open keeps the way back.
  m.system.fullScreen.set(true);
  await settle(1);
  await fireEvent.click(document.querySelector('#home'));
  expect([has('#settingsWindow'), has('#map'), has('.project-section'), has('#settings')]).toEqual([
    false,
    true,
    true,
    false,
  ]);
});

test('the language button opens the chooser, and a choice changes the head texts', async () => {
  await shell({ config: { version: '2.5' }, admin: true });
  expect([textOf('#settings'), textOf('#lang-switch'), textOf('#admin')]).toEqual(['Settings', 'English', 'Admin']);
  expect(document.querySelector('#lang-switch img').getAttribute('src')).toBe('../icons/head/en.png');
  await fireEvent.click(document.querySelector('#lang-switch'));
  expect(screen.getByRole('heading').textContent).toBe('NEX displayed language');
  expect([...document.querySelectorAll('#myDialog .languages button')].map((b) => b.textContent.trim())).toEqual([
    'Français',
    'English',
  ]);
  await fireEvent.click(screen.getByText('Français'));
  expect(has('#myDialog')).toBe(false);
  expect([textOf('#settings'), textOf('#lang-switch')]).toEqual(['Paramètres', 'Français']);
  expect(document.querySelector('#settings').title).toBe('Ouvrir les paramètres');
  expect(document.querySelector('#logo-button img').alt).toBe('Logo de Brenmar');
});

test('the logo opens the publisher site through the link handler', async () => {
  const m = await shell({ config: { version: '2.5' } });
  await fireEvent.click(document.querySelector('#logo-button'));
  expect(m.calls.filter(([cmd]) => cmd === 'open_link')).toEqual([['open_link', { link: 'https://www.brenmar.com/' }]]);
});

test('a start-up picture in the shared file is shown at start', async () => {
  await shell({
    config: { version: '2.5', popup: { diskpath: '<POPUP>\\welcome.png' } },
    answers: { resolve_relative_path: ({ path }) => path.replace('<POPUP>', '/pkg/popup') },
  });
  expect(document.querySelector('#popupImg').getAttribute('src')).toContain(
    encodeURIComponent('/pkg/popup\\welcome.png'),
  );
  await fireEvent.click(screen.getByText('Close'));
  expect(has('#myDialog')).toBe(false);
});

test('a start-up picture first set later is shown at once, and only once per page life', async () => {
  const m = await shell({ config: { version: '2.5' } });
  expect(has('#popupImg')).toBe(false);
  m.popup.setPopup({ path: '/pkg/popup/late.png', diskpath: '<POPUP>\\late.png' });
  await settle(1);
  expect(document.querySelector('#popupImg').getAttribute('src')).toContain('late.png');
  await fireEvent.click(screen.getByText('Close'));
  m.popup.setPopup({ path: '/pkg/popup/other.png', diskpath: '<POPUP>\\other.png' });
  await settle(1);
  expect(has('#popupImg')).toBe(false);
});
