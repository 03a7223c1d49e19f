// The main panel (user status, start-up picture, roots) and the about panel.
import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import AboutPanel from '../../src/settings/about/AboutPanel.svelte';
import MainPanel from '../../src/settings/main/MainPanel.svelte';
import { popup } from '../../src/stores/popup.store.js';
import { renderPanel, settle, texts } from './panels.js';

const ROOT_FOLDERS = {
  PROJECTS: '/pkg/PROJETS',
  EXECUTABLES: '/pkg/LOGICIELS',
  LAYERS: '/pkg/NEX/app/public/layers',
  ICONS: null,
  POPUP: '/pkg/NEX/app/public/popup',
};

test('the five roots are asked together; a root the native side does not know shows no path', async () => {
  const { container, calls } = await renderPanel(MainPanel, {
    answers: { get_folder_root_path: ({ rootName }) => ROOT_FOLDERS[rootName] },
  });
  expect(calls.filter(([cmd]) => cmd === 'get_folder_root_path').map(([, args]) => args.rootName)).toEqual(
    Object.keys(ROOT_FOLDERS),
  );
  expect(texts(container, '#paths .root')).toEqual([
    'Projects : /pkg/PROJETS',
    'Executables : /pkg/LOGICIELS',
    'Background images : /pkg/NEX/app/public/layers',
    'Icons :',
    'Start-up pictures : /pkg/NEX/app/public/popup',
  ]);
});

test('a listed administrator is told so; anyone else can ask for the rights', async () => {
  const listed = await renderPanel(MainPanel, { listed: true });
  expect(listed.container.querySelector('#adminStatus')).toBeNull();
  expect(screen.getByText(/You are an administrator/)).toBeTruthy();
  listed.unmount();

  const { calls } = await renderPanel(MainPanel, { answers: { get_username: 'lea' } });
  await fireEvent.click(screen.getByText('Become administrator'));
  await settle();
  expect(calls.map(([cmd]) => cmd)).toContain('get_username');
});

test.each([
  ['admin mode without picture', true, {}, { title: 'Add a start-up picture' }],
  [
    'admin mode with a picture',
    true,
    { path: '/pkg/popup/welcome.png', diskpath: '<POPUP>\\welcome.png' },
    { title: 'Replace the start-up picture', preview: true },
  ],
  ['user without picture', false, {}, { text: 'No start-up picture' }],
  [
    'user with a picture',
    false,
    { path: '/pkg/popup/welcome.png', diskpath: '<POPUP>\\welcome.png' },
    { preview: true },
  ],
])('the start-up picture, %s', async (_, admin, record, shown) => {
  const { container } = await renderPanel(MainPanel, { admin, stores: () => popup.set(record) });
  const control = container.querySelector('#popupControl');
  expect(control.querySelector('#bgButton')?.title).toBe(shown.title);
  expect(Boolean(control.querySelector('img.preview'))).toBe(Boolean(shown.preview));
  if (shown.preview) expect(control.querySelector('img.preview').alt).toBe('Start-up picture');
  if (shown.text) expect(control.textContent.trim()).toBe(shown.text);
});

test.each([
  ['yes clears the start-up picture', true, { path: '', diskpath: '' }],
  ['no keeps it', false, { path: '/pkg/popup/welcome.png', diskpath: '<POPUP>\\welcome.png' }],
])('removing the start-up picture asks first: %s', async (_, answer, left) => {
  let chose = false;
  await renderPanel(MainPanel, {
    admin: true,
    answers: {
      'dialog.ask': answer,
      'dialog.open': () => {
        chose = true;
        return null;
      },
    },
    stores: () => popup.set({ path: '/pkg/popup/welcome.png', diskpath: '<POPUP>\\welcome.png' }),
  });
  await fireEvent.click(document.querySelector('#trashButton'));
  await settle();
  expect(get(popup)).toEqual(left);
  expect(chose).toBe(false);
});

test('the about panel shows the folder and version; its mail links go through open_link, never navigating', async () => {
  const { container, calls } = await renderPanel(AboutPanel, { admin: false });
  expect(texts(container, '#infosPanel')).toEqual([
    'NEX, the project launcher by Brenmar Executable folder /pkg/NEX/app Version 2.4.0',
  ]);
  const links = [...container.querySelectorAll('#contact-list a')];
  expect(links.map((link) => [link.id, link.textContent])).toEqual([
    ['support', 'Technical support'],
    ['sales', 'Sales'],
  ]);
  for (const link of links) expect(await fireEvent.click(link)).toBe(false);
  expect(calls.filter(([cmd]) => cmd === 'open_link').map(([, args]) => args.link)).toEqual([
    'mailto:support@brenmar.com',
    'mailto:sales@brenmar.com',
  ]);
});
