// The executables panel: the applications' lists, production and default flags, removal and adding.
import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import AppConfigurationModal from '../../src/settings/AppConfigurationModal.svelte';
import ExecConfigurationModal from '../../src/settings/ExecConfigurationModal.svelte';
import ExecutableAdditorModal from '../../src/settings/executables/ExecutableAdditorModal.svelte';
import ExecutablePanel from '../../src/settings/executables/ExecutablePanel.svelte';
import { applications, checkAppVisibility, executables, getApp } from '../../src/stores/applications.store.js';
import { executable } from '../support/index.js';
import { renderPanel, settle, shownModal, texts, toasts } from './panels.js';

const korvel = (version, fields = {}) =>
  executable({ version, diskpath: `<EXECUTABLES>\\KORVEL\\${version}\\Korvel.exe`, available: true, ...fields });

// The panel with `execs`, Korvel's default being `defaultVersion`'s executable, Korvel's list open.
async function panel(execs, { admin = true, defaultVersion = null, answers = {} } = {}) {
  const page = await renderPanel(ExecutablePanel, {
    admin,
    answers,
    stores: () => {
      executables.set(execs);
      checkAppVisibility();
      const chosen = execs.find((exec) => exec.version === defaultVersion);
      getApp('KV').default_version = chosen?.diskpath ?? '';
    },
  });
  await fireEvent.click(screen.getByText('Korvel'));
  return page;
}

const row = (version) =>
  [...document.querySelectorAll('.executable')].find((element) => element.textContent.includes(version));
const press = (version, label) =>
  fireEvent.click([...row(version).querySelectorAll('button')].find((b) => b.textContent.includes(label)));
const defaultOfKorvel = () => get(applications).find((app) => app.id === 'KV').default_version;
const diskpathOf = (version) => (version ? korvel(version).diskpath : '');

test.each([
  [
    'the only one in production switched off clears the default',
    [korvel('1.0.0')],
    '1.0.0',
    ['1.0.0', 'In production'],
    null,
  ],
  [
    'switched on again it becomes the default',
    [korvel('1.0.0', { in_production: false })],
    null,
    ['1.0.0', 'In production'],
    '1.0.0',
  ],
  [
    'a third switched on keeps the default set',
    [korvel('1.0.0'), korvel('2.0.0'), korvel('3.0.0', { in_production: false })],
    '2.0.0',
    ['3.0.0', 'In production'],
    '2.0.0',
  ],
  ['pressing the default clears it', [korvel('1.0.0'), korvel('2.0.0')], '2.0.0', ['2.0.0', 'Default'], null],
  ['pressing another makes it the default', [korvel('1.0.0'), korvel('2.0.0')], '2.0.0', ['1.0.0', 'Default'], '1.0.0'],
  [
    'the default of one out of production is refused',
    [korvel('1.0.0'), korvel('2.0.0', { in_production: false })],
    '1.0.0',
    ['2.0.0', 'Default'],
    '1.0.0',
  ],
])('%s', async (_, execs, before, [version, button], after) => {
  await panel(execs, { defaultVersion: before });
  await press(version, button);
  await settle();
  expect(defaultOfKorvel()).toBe(diskpathOf(after));
  const marked = [...document.querySelectorAll('.executable')].filter((element) =>
    element.querySelector('img[src="../icons/valid.png"]'),
  );
  expect(marked.map((element) => element === row(after ?? 'none'))).toEqual(after ? [true] : []);
});

test('Korvel Manager never shows the production and default buttons; a missing file shows neither', async () => {
  const manager = executable({ app_id: 'KVM', version: '1.0.3', diskpath: '<EXECUTABLES>\\KVM.exe', available: true });
  await renderPanel(ExecutablePanel, {
    admin: true,
    stores: () => executables.set([manager, korvel('1.0.0', { available: false })]),
  });
  await fireEvent.click(screen.getByText('Korvel Manager'));
  expect(texts(document, '#executableActions')).toEqual(['Settings Remove']);
  await fireEvent.click(screen.getByText('Korvel'));
  expect(texts(document, '#executableActions')).toEqual(['Settings Remove']);
  expect(row('1.0.0').querySelector('#executableInfos').classList.contains('disabled')).toBe(true);
  expect(texts(document, '.status')).toEqual(['Not available']);
});

test.each([
  ['yes removes the default and clears it, touching no file', true, ['2.0.0'], null],
  ['no keeps everything', false, ['2.0.0', '1.0.0'], '1.0.0'],
])('removing the default executable asks first: %s', async (_, answer, left, defaultAfter) => {
  const questions = [];
  const { calls } = await panel([korvel('2.0.0'), korvel('1.0.0')], {
    defaultVersion: '1.0.0',
    answers: { 'dialog.ask': ({ message }) => questions.push(message) && answer },
  });
  calls.length = 0;
  await press('1.0.0', 'Remove');
  await settle();
  expect(questions).toEqual([
    'Are you sure to remove this executable ? Korvel 1.0.0 \n(INFO : the executable will not be removed from diskpath)\n',
  ]);
  expect(get(executables).map((exec) => exec.version)).toEqual(left);
  expect(defaultOfKorvel()).toBe(diskpathOf(defaultAfter));
  expect(calls.map(([cmd]) => cmd).filter((cmd) => !['resolve_relative_path'].includes(cmd))).toEqual([]);
});

test('rows are sorted by version text; users see and count only executables in production', async () => {
  const execs = [korvel('9.2.0'), korvel('10.0.1'), korvel('9.10.0', { in_production: false })];
  const admin = await panel(execs, { admin: true });
  expect(texts(document, '.executable .block:first-child span')).toEqual(['10.0.1', '9.10.0', '9.2.0']);
  expect(texts(document, '.dropdown.opened .count')).toEqual(['3 executable(s)']);
  admin.unmount();
  await panel(execs, { admin: false });
  expect(texts(document, '.executable .block:first-child span')).toEqual(['10.0.1', '9.2.0']);
  expect(texts(document, '.dropdown .count')).toEqual(['2 executable(s)']);
});

test('outside admin mode an application without executables in production says so; with none visible the panel says so', async () => {
  // Korvel is still visible as the defaults have it, before the load looks at the executables.
  const user = await renderPanel(ExecutablePanel, {
    stores: () => executables.set([korvel('1.0.0', { in_production: false })]),
  });
  await fireEvent.click(screen.getByText('Korvel'));
  expect(texts(document, '#executablesList')).toEqual(['no executable available']);
  user.unmount();
  await renderPanel(ExecutablePanel, {
    stores: () => applications.update((apps) => apps.map((app) => ({ ...app, visible: false }))),
  });
  expect(texts(document, '#settingsPanel .group')).toEqual(['No application available']);
});

test('an application renamed to blanks gets an empty name; the form closes when admin mode changes', async () => {
  const { container } = await panel([korvel('1.0.0')]);
  const header = () => [...container.querySelectorAll('.dropdown')][0];
  await fireEvent.click(header().querySelector('button[title="Rename"]'));
  const field = header().querySelector('input');
  expect(field.value).toBe('Korvel');
  await fireEvent.input(field, { target: { value: '   ' } });
  await fireEvent.click(field);
  expect(container.querySelector('#exec-list')).not.toBeNull();
  await fireEvent.click(header().querySelector('button[title="Validate"]'));
  expect(getApp('KV').name).toBe('');
  expect(header().querySelector('input')).toBeNull();
  expect(container.querySelector('#exec-list')).not.toBeNull();
});

test("Ostrel's settings button opens its configuration; a row's opens the executable's", async () => {
  const ostrel = { ...korvel('3.2.0'), app_id: 'OL' };
  const { container } = await panel([korvel('1.0.0'), ostrel]);
  const withSettings = [...container.querySelectorAll('.dropdown')].filter((header) =>
    header.querySelector('button[title="Edit default parameters"]'),
  );
  expect(withSettings.map((header) => header.querySelector('.name').textContent)).toEqual(['Ostrel']);
  await fireEvent.click(withSettings[0].querySelector('button[title="Edit default parameters"]'));
  expect(shownModal()).toEqual({ component: AppConfigurationModal, props: { app: getApp('OL') } });
  expect(container.querySelector('.dropdown.opened .name').textContent).toBe('Korvel');
  await press('1.0.0', 'Settings');
  expect(shownModal()).toEqual({ component: ExecConfigurationModal, props: { exec: get(executables)[0] } });
});

const NEW_KORVEL = '/pkg/LOGICIELS/KORVEL/4.2.1/Korvel.exe';
const metadata = { [NEW_KORVEL]: ['Korvel', '4.2.1.0'], '/tmp/notes.exe': [null, null] };

test.each([
  ['a file that is not recognised', '/tmp/notes.exe', 'ALERT The selected executable is not compatible with the NEX'],
  ['an executable already listed', NEW_KORVEL, 'WARN This executable already exist in the NEX'],
])('adding %s tells so and opens nothing', async (_, file, toast) => {
  const { calls } = await renderPanel(ExecutablePanel, {
    admin: true,
    answers: {
      'dialog.open': file,
      get_metadata: ({ filePath }) => metadata[filePath],
      get_basename: ({ path }) => path.split('/').pop().replace('.exe', ''),
      compute_root_path: ({ path }) => path.replace('/pkg/LOGICIELS/', '<EXECUTABLES>\\'),
    },
    stores: () => executables.set([executable({ diskpath: '<EXECUTABLES>\\KORVEL/4.2.1/Korvel.exe' })]),
  });
  await fireEvent.click(screen.getByText('Add an executable'));
  await settle();
  expect(toasts()).toEqual([toast]);
  expect(shownModal().component).toBeNull();
  expect(calls.filter(([cmd]) => cmd === 'save_console_log')).toEqual([]);
});

test('a new executable is confirmed with its name, then appended with its availability and root-prefixed path', async () => {
  const answers = {
    'dialog.open': NEW_KORVEL,
    get_metadata: ({ filePath }) => metadata[filePath],
    compute_root_path: ({ path }) => path.replace('/pkg/LOGICIELS/', '<EXECUTABLES>\\'),
  };
  const panelPage = await renderPanel(ExecutablePanel, { admin: true, answers });
  await fireEvent.click(screen.getByText('Add an executable'));
  await settle();
  const { component, props } = shownModal();
  expect(component).toBe(ExecutableAdditorModal);
  panelPage.unmount();
  const dialog = await renderPanel(component, { admin: true, props, answers });
  expect(dialog.getByText('Add Korvel executable')).toBeTruthy();
  await fireEvent.input(dialog.container.querySelector('input'), { target: { value: 'Korvel LTS' } });
  await fireEvent.click(dialog.getByText('Confirm'));
  await settle();
  expect(get(executables)).toEqual([
    {
      app_id: 'KV',
      version: '4.2.1.0',
      diskpath: '<EXECUTABLES>\\KORVEL/4.2.1/Korvel.exe',
      name: 'Korvel LTS',
      existant: false,
      available: true,
    },
  ]);
});
