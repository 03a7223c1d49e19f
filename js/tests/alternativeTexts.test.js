// Every picture's alternative text and every title the pages show is a text of the dictionaries,
// never the key that names it: the home page and each settings panel, in both languages.
import { expect, test, vi } from 'vitest';
import { translations } from '../src/utils/translation/translations.js';
import { configFile, dataFile, deferredShown, executable, position, project, sharedFiles } from './support/index.js';

vi.setConfig({ testTimeout: 90_000 });

const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

const KEYS = new Set(Object.keys(translations.en));

// The attributes of every element that hold a key instead of its text.
const rawKeys = () =>
  [...document.querySelectorAll('[alt], [title]')].flatMap((element) =>
    ['alt', 'title']
      .map((name) => element.getAttribute(name))
      .filter((value) => KEYS.has(value))
      .map((value) => `${element.tagName.toLowerCase()} ${value}`),
  );

test.each(['en', 'fr'])('no alternative text or title is a raw key (%s)', async (locale) => {
  const config = configFile({ admins: ['user'], views: { Par: ['floor'] } });
  const data = dataFile({
    executables: [executable()],
    projects: [
      project({ name: 'Lyon', path: 'A', attributes: { floor: '1' }, positions: [position('geographic', 45, 5)] }),
    ],
    categories: ['A'],
  });
  vi.resetModules();
  const { renderPage } = await import('./support/index.js');
  const { fireEvent, screen, cleanup } = await import('@testing-library/svelte');
  const { default: VqrNex } = await import('../src/VqrNex.svelte');
  const { container } = await renderPage(VqrNex, {
    locale,
    admin: true,
    answers: {
      ...sharedFiles({ config, data }),
      check_path_exist: true,
      get_libraries_files: [],
      get_conf_data: '',
      get_libraries_folder: '/lib',
    },
  });
  await settle();
  await fireEvent.click(container.querySelector('#admin'));
  await settle();
  const found = new Set(rawKeys());
  await fireEvent.click(container.querySelector('#settings'));
  await deferredShown();
  await settle();
  const panels = [...container.querySelectorAll('#panelButtons button')];
  expect(panels.length).toBe(7);
  for (const panel of panels) {
    await fireEvent.click(panel);
    await settle();
    for (const raw of rawKeys()) found.add(raw);
  }
  expect(screen.getAllByRole('button').length).toBeGreaterThan(10);
  expect([...found]).toEqual([]);
  cleanup();
});
