import { fireEvent, screen } from '@testing-library/svelte';
import { expect, test, vi } from 'vitest';
import { settle } from '../stores/fresh.js';
import { renderSettings } from './render.js';

const FOLDER = '/pkg/NEX/app/public/execs_config/LIBRARIES';
const FILES = [
  { name: 'ASSET', title: 'config.library.asset.file', filename: 'assets.conf' },
  { name: 'RESOURCES', title: 'config.library.resources.file', filename: 'resources.olrespack' },
];
const SAVED = [
  'STD_MODELS_LIBRARY::C:\\Models||C:\\More',
  'API_LIBRARY::C:\\Api',
  'API_SIGNALS::C:\\signals.csv',
  'Resources::D:\\Shared::READ_ONLY',
  'Resources::D:\\Work',
].join('\r\n');

async function panel({ admin = true, saved = SAVED, answers = {} } = {}) {
  const rendered = await renderSettings('settings/libraries/LibrariesPanel', {
    admin,
    answers: {
      get_libraries_folder: FOLDER,
      get_libraries_files: FILES,
      get_conf_data: saved,
      write_file: true,
      ...answers,
    },
  });
  await settle();
  return rendered;
}

// The content written to each file by the saves, in order.
const written = (calls) =>
  calls
    .filter(([cmd]) => cmd === 'write_file')
    .map(([, { filePath, content }]) => [filePath.slice(FOLDER.length + 1), content]);

const resourceRow = (text) =>
  [...document.querySelectorAll('#list-elem')].find(
    (row) => row.querySelector('.button-ro') && row.querySelector('input').value === text,
  );
const save = async () => {
  await fireEvent.click(document.querySelector('#saveLibraries'));
  await settle();
};

test('outside admin mode the values show read-only, an empty list says so, and there is no save or user variable', async () => {
  const { container } = await panel({ admin: false, saved: 'API_LIBRARY::C:\\Api' });
  expect([...container.querySelectorAll('#files-content h3')].map((e) => e.textContent)).toEqual([
    'Assets file',
    'Workspaces / Shared folders',
  ]);
  expect([...container.querySelectorAll('.param-title')].map((e) => e.textContent)).toEqual([
    '3D libraries paths',
    '3D API library path',
    'Signals file path for API',
    'Resources',
  ]);
  expect(screen.getAllByText('No paths defined')).toHaveLength(2);
  expect([...container.querySelectorAll('.path-input')].map((e) => [e.value, e.disabled])).toEqual([
    ['C:\\Api', true],
    ['', true],
  ]);
  expect(container.querySelector('#saveLibraries, #user-var-info')).toBe(null);
});

test('the access button goes read only, then default write, and each save writes the mode', async () => {
  const { calls } = await panel();
  const button = () => resourceRow('D:\\Work').querySelector('.button-ro');
  expect(button().textContent.trim()).toBe('Default write');
  await fireEvent.click(button());
  expect(button().textContent.trim()).toBe('Read only');
  await save();
  await fireEvent.click(button());
  expect(button().textContent.trim()).toBe('Default write');
  await save();
  expect(written(calls)).toEqual([
    ['assets.conf', 'STD_MODELS_LIBRARY::C:\\Models||C:\\More\nAPI_LIBRARY::C:\\Api\nAPI_SIGNALS::C:\\signals.csv'],
    ['resources.olrespack', 'Resources::D:\\Shared::READ_ONLY\nResources::D:\\Work::READ_ONLY'],
    ['assets.conf', 'STD_MODELS_LIBRARY::C:\\Models||C:\\More\nAPI_LIBRARY::C:\\Api\nAPI_SIGNALS::C:\\signals.csv'],
    ['resources.olrespack', 'Resources::D:\\Shared::READ_ONLY\nResources::D:\\Work::DEFAULT_WRITE'],
  ]);
});

test('an edited resource keeps its mode; empty elements are not written, even with a mode', async () => {
  const { calls, container } = await panel();
  const field = resourceRow('D:\\Shared').querySelector('input');
  await fireEvent.focus(field);
  for (const text of ['D:\\Share', 'D:\\Shared2']) await fireEvent.input(field, { target: { value: text } });
  expect(resourceRow('D:\\Shared2').querySelector('.button-ro').textContent.trim()).toBe('Read only');
  const [modelsPlus, resourcesPlus] = container.querySelectorAll('#path-list > button');
  await fireEvent.click(modelsPlus);
  await fireEvent.click(resourcesPlus);
  await fireEvent.click(resourceRow('').querySelector('.button-ro'));
  await save();
  expect(written(calls)).toEqual([
    ['assets.conf', 'STD_MODELS_LIBRARY::C:\\Models||C:\\More\nAPI_LIBRARY::C:\\Api\nAPI_SIGNALS::C:\\signals.csv'],
    ['resources.olrespack', 'Resources::D:\\Shared2::READ_ONLY\nResources::D:\\Work'],
  ]);
});

test('with no libraries file every key starts empty and a save writes empty keys, never "undefined"', async () => {
  const { calls, spies } = await panel({ saved: '' });
  await save();
  expect(written(calls)).toEqual([
    ['assets.conf', 'STD_MODELS_LIBRARY::\nAPI_LIBRARY::\nAPI_SIGNALS::'],
    ['resources.olrespack', ''],
  ]);
  expect(spies.INF.mock.calls.map(([msg]) => msg)).toEqual(['File ASSET saved', 'File RESOURCES saved']);
});

test('a failed write is reported by its alert and the values stay for a second try', async () => {
  let answer = false;
  const { calls, spies } = await panel({ answers: { write_file: () => answer } });
  await save();
  expect(spies.ALR.mock.calls.map(([msg]) => msg)).toEqual([
    'Impossible to save files changes',
    'Impossible to save files changes',
  ]);
  answer = true;
  await save();
  expect(written(calls).slice(2)).toEqual(written(calls).slice(0, 2));
  expect(spies.INF.mock.calls).toHaveLength(2);
});

test.each([
  [
    'a folder key gets a folder dialog at its value',
    'C:\\Api',
    { directory: true, defaultPath: 'C:\\Api' },
    'D:\\Chosen',
  ],
  [
    'the signals file gets a one-file CSV dialog',
    'C:\\signals.csv',
    {
      directory: false,
      defaultPath: 'C:\\signals.csv',
      filters: [{ name: 'CSV files', extensions: ['csv'] }],
    },
    'D:\\s.csv',
  ],
  ['a cancelled dialog changes nothing', 'C:\\Api', { directory: true }, null],
])('browse: %s', async (_, before, asked, chosen) => {
  const seen = [];
  const { container } = await panel({ answers: { 'dialog.open': ({ options }) => (seen.push(options), chosen) } });
  const rows = [...container.querySelectorAll('#list-elem')].filter((row) => !row.querySelector('.button-ro'));
  const single = rows.find((row) => row.querySelector('input').value === before);
  await fireEvent.click(single.querySelector('.browse'));
  await settle();
  expect(seen[0]).toMatchObject(asked);
  expect(single.querySelector('input').value).toBe(chosen ?? before);
});

test('a user variable button puts exactly its text on the clipboard and says so', async () => {
  const writeText = vi.fn(() => Promise.resolve());
  vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
  const { container, spies } = await panel();
  const buttons = [...container.querySelectorAll('.var-button')];
  expect(buttons.map((e) => e.textContent.trim())).toEqual([
    '<APPLICATION_PATH>',
    '<PROJECT_PATH>',
    '<PROJECT_NAME>',
    '<HOSTUSER_HOMEPATH>',
    '<HOSTUSER_NAME>',
    '<HOSTCOMPUTER_NAME>',
    '<USER_PATH>',
  ]);
  expect(buttons[1].title).toBe("Path of the project defined in the project's identification file (.kvp)");
  await fireEvent.click(buttons[1]);
  await settle();
  expect(writeText.mock.calls).toEqual([['<PROJECT_PATH>']]);
  expect(spies.INF.mock.calls.map(([msg]) => msg)).toEqual(['User variable copied']);
  vi.unstubAllGlobals();
});
