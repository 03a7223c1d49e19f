import { cleanup, fireEvent, waitFor } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import ProjectConfigurationModal from '../../src/projects/ProjectConfigurationModal.svelte';
import AppConfigurationModal from '../../src/settings/AppConfigurationModal.svelte';
import ExecConfigurationModal from '../../src/settings/ExecConfigurationModal.svelte';
import { applications, defaultApps, executables } from '../../src/stores/applications.store.js';
import { modalComponent, openModal } from '../../src/stores/modal.store.js';
import { autoloadOptions } from '../../src/utils/confFiles.js';
import { notifications } from '../../src/utils/notifications.js';
import { quietConsole, renderPage } from '../support/index.js';
import { configDisk, PUBLIC } from './configDisk.js';

vi.setConfig({ testTimeout: 20_000 });

const PROJECT = '/pkg/PROJETS/P1';
const PROJECT_CONF = `${PROJECT}/DATA/project.conf`;
const KORVEL = '/pkg/LOGICIELS/Korvel/4.2.1/Korvel.exe';
const KORVEL_DATA = '/pkg/LOGICIELS/Korvel/4.2.1/PROGRAMDATA';

let dialogAnswers;
beforeEach(() => {
  quietConsole();
  dialogAnswers = [];
  autoloadOptions.set(new Map());
  applications.set(defaultApps());
  executables.set([]);
  get(notifications).forEach(({ id }) => notifications.remove(id));
});
afterEach(cleanup);

const toasts = () => get(notifications).map(({ type, message }) => `${type} ${message}`);

// `Dialog` on a disk of `files`; the file dialogs answer from `dialogAnswers`, in order.
async function open(Dialog, props, disk = {}, { sections = true } = {}) {
  const made = configDisk(disk);
  const answers = { ...made.answers, 'dialog.open': () => dialogAnswers.shift() ?? null };
  openModal(Dialog, props);
  const rendered = await renderPage(Dialog, { answers, props });
  const find = (selector) => rendered.container.querySelector(selector);
  await waitFor(() => expect(find('#config-confirm')).not.toBeNull());
  if (sections)
    await waitFor(() => expect(rendered.container.querySelectorAll('.config-file').length).toBeGreaterThan(0));
  return { ...rendered, disk: made.disk, find };
}

async function confirm(find) {
  await fireEvent.click(find('#config-confirm'));
  await waitFor(() => expect(get(modalComponent)).toBeNull());
}

test('a project without DATA shows every key undefined; confirm writes the keys with a default', async () => {
  const { find, disk } = await open(ProjectConfigurationModal, { projectData: { name: 'P1', diskpath: PROJECT } });
  expect(find('#input-POINTCLOUDFOLDER').value).toBe('');
  expect(find('#input-POINTCLOUDFOLDER').placeholder).toBe('Not defined');
  expect(find('#input-READ_WRITE_LOCAL_LOCATOR_CACHE').checked).toBe(false);
  expect(find('#param-AUTOLOAD_FILES').textContent).toContain('No paths defined');
  await confirm(find);
  expect(disk.files[PROJECT_CONF]).toBe(
    [
      'POINTCLOUDFOLDER::TROV',
      'SITE_LOCAL_AREA_STRUCTURE::SiteLocalAreaStructure',
      'SITE_STRUCTURE::Site_Structure',
      'READ_WRITE_LOCAL_LOCATOR_CACHE::true',
    ].join('\n'),
  );
  expect(toasts()).toEqual(['INFO File PROJECT saved']);
});

test("a checkbox, a browsed folder, added models and an entry's options are merged into the file", async () => {
  const files = {
    [PROJECT_CONF]:
      '# project\r\nPOINTCLOUDFOLDER::TROV\r\nAUTOLOAD_FILES::<PROJECT_PATH>/old.kvz::NODISPLAYALL\r\nUNKNOWN::x\r\n',
  };
  const { find, disk, container } = await open(
    ProjectConfigurationModal,
    { projectData: { diskpath: PROJECT } },
    { files },
  );
  await fireEvent.click(find('#input-READ_WRITE_LOCAL_LOCATOR_CACHE'));

  dialogAnswers.push(`${PROJECT}/DATA/Scans/TROV2`);
  await fireEvent.click(find('#param-POINTCLOUDFOLDER .browse'));
  await waitFor(() => expect(find('#input-POINTCLOUDFOLDER').value).toBe('Scans/TROV2'));

  const addFile = () => find('#param-AUTOLOAD_FILES .add button');
  dialogAnswers.push([`${PROJECT}/models/a.kvz`, `${PROJECT}/b.olz`]);
  await fireEvent.click(addFile());
  await waitFor(() => expect(container.querySelectorAll('#param-AUTOLOAD_FILES .element')).toHaveLength(3));
  dialogAnswers.push([`${PROJECT}/b.olz`]);
  await fireEvent.click(addFile());
  await waitFor(() => expect(toasts()).toContain('WARN This file <PROJECT_PATH>/b.olz is already defined'));

  await fireEvent.click(find('#param-AUTOLOAD_FILES .element .options button'));
  expect(find('#autoload-view360').textContent).toContain('OFF');
  await fireEvent.click(find('#autoload-mouseHover'));
  expect(find('#autoload-transparency').disabled).toBe(true);
  await fireEvent.click(find('#autoload-valid'));
  expect(find('.autoload-menu')).toBeNull();

  await confirm(find);
  expect(disk.files[PROJECT_CONF]).toBe(
    [
      '# project',
      'POINTCLOUDFOLDER::Scans/TROV2',
      'AUTOLOAD_FILES::<PROJECT_PATH>/old.kvz::NODISPLAYALL & NOMOUSEHOVER',
      'AUTOLOAD_FILES::<PROJECT_PATH>/models/a.kvz',
      'AUTOLOAD_FILES::<PROJECT_PATH>/b.olz',
      'UNKNOWN::x',
      'SITE_LOCAL_AREA_STRUCTURE::SiteLocalAreaStructure',
      'SITE_STRUCTURE::Site_Structure',
      'READ_WRITE_LOCAL_LOCATOR_CACHE::true',
    ].join('\n'),
  );
});

test('a click outside the options menu closes it without storing; its button toggles it', async () => {
  const files = { [PROJECT_CONF]: 'AUTOLOAD_FILES::a.kvz\nAUTOLOAD_FILES::b.kvz' };
  const { find, container } = await open(ProjectConfigurationModal, { projectData: { diskpath: PROJECT } }, { files });
  const [first, second] = container.querySelectorAll('#param-AUTOLOAD_FILES .options button');
  await fireEvent.click(first);
  await fireEvent.click(find('#autoload-view2D'));
  await fireEvent.click(find('h2'));
  expect(find('.autoload-menu')).toBeNull();
  expect(get(autoloadOptions).get('a.kvz')).toBeUndefined();
  await fireEvent.click(first);
  await fireEvent.click(first);
  expect(find('.autoload-menu')).toBeNull();
  await fireEvent.click(second);
  expect(find('#param-AUTOLOAD_FILES .element:nth-child(2) .autoload-menu')).not.toBeNull();
});

test('the Ostrel defaults: a missing select shows its first choice and the file is rewritten with it', async () => {
  const user = `${PUBLIC}/execs_config/OSTREL/default/user.conf`;
  const files = { [user]: '# mine\nLANGUE::ENGLISH\nPAS_DEPLACEMENT::2' };
  const { find, disk, container } = await open(AppConfigurationModal, { app: { id: 'OL', name: 'Ostrel' } }, { files });
  expect(container.textContent).toContain('defaults parameters for Ostrel');
  expect(container.textContent).toContain('work with version 9.10.0');
  expect(find('#input-NAVIGATION_MODE').value).toBe('TELEPORTATION');
  expect(find('#input-CHARGEMENT\\ 4D').disabled).toBe(true);
  expect(find('#input-CHARGEMENT\\ STATIONS').disabled).toBe(false);
  await confirm(find);
  expect(disk.files[user]).toBe(
    [
      'NAVIGATION_MODE::TELEPORTATION',
      'PAS_DEPLACEMENT::2',
      'VITESSE_SPRINT::3',
      'TAILLE_UTILISATEUR::1.75',
      'VITESSE_DEPLACEMENT_VERTICAL::0.75',
      'LANGUE::ENGLISH',
      'DEFAULT_WEB_URL::https://duckduckgo.com/',
    ].join('\n'),
  );
  expect(Object.keys(disk.files)).toHaveLength(3);
});

const korvel = (fields = {}) => ({
  app_id: 'KV',
  name: 'Main',
  version: '4.2.1',
  diskpath: KORVEL,
  available: true,
  ...fields,
});

test('an erased number is written with its default; defaults write translated texts; a failed file is reported', async () => {
  const files = {
    [`${KORVEL_DATA}/graphical.conf`]: 'NBPIXELSMIN_FORANELEMENT::7\nITEM_TRANSPARENCY::0.5',
    [`${KORVEL_DATA}/system.conf`]: 'TOUCH_PANEL_MODE::true',
  };
  const exec = korvel();
  executables.set([exec]);
  const { find, disk } = await open(ExecConfigurationModal, { exec }, { files });
  expect(find('h2').textContent).toBe('Korvel 4.2.1 executable configuration');
  expect(find('#input-NBPIXELSMIN_FORANELEMENT').value).toBe('7');
  await fireEvent.click(find('#param-NBPIXELSMIN_FORANELEMENT .erase'));
  await fireEvent.click(find('#param-ITEM_TRANSPARENCY .erase'));
  expect(find('#input-NBPIXELSMIN_FORANELEMENT').value).toBe('');
  await confirm(find);
  expect(disk.files[`${KORVEL_DATA}/graphical.conf`].split('\n').slice(0, 2)).toEqual([
    'NBPIXELSMIN_FORANELEMENT::20',
    'ITEM_TRANSPARENCY::0',
  ]);
  expect(disk.files[`${KORVEL_DATA}/system.conf`]).toMatch(/^TOUCH_PANEL_MODE::true\n/);
  expect(disk.files[`${KORVEL_DATA}/system.conf`]).toContain(
    'CONDITIONAL_NOTALLOWED_TITLE::Korvel startup unauthorized\n',
  );
  expect(disk.files[`${KORVEL_DATA}/LAUNCH.txt`]).toBe(
    'DEBUG_MODE::0\nDAC_MODE::0\nTAG_MODE::0\nPLANNING_MODE::0\nKORVEL4DEXTENDED_MODE::0',
  );
});

test('a configuration folder that cannot be written reports each file and still closes', async () => {
  const exec = korvel();
  executables.set([exec]);
  const { find, disk } = await open(ExecConfigurationModal, { exec }, { unwritable: [KORVEL_DATA] });
  await fireEvent.click(find('#config-default'));
  await confirm(find);
  expect(disk.files).toEqual({});
  expect(toasts()).toEqual(Array(3).fill('ALERT Impossible to save files changes'));
});

test('an executable of another application is refused; one of its own gives its files, path and version', async () => {
  const other = '/pkg/LOGICIELS/Korvel/4.3.0/Korvel.exe';
  const metadata = { '/pkg/LOGICIELS/Ostrel/Ostrel.exe': ['Ostrel', '9.10.0'], [other]: ['Korvel', '4.3.0'] };
  const files = { [other]: '', '/pkg/LOGICIELS/Korvel/4.3.0/PROGRAMDATA/LAUNCH.txt': 'DEBUG_MODE::1' };
  const exec = korvel();
  executables.set([korvel({ diskpath: '/elsewhere' }), exec]);
  const { find, disk } = await open(ExecConfigurationModal, { exec }, { files, metadata });
  expect(find('#input-DEBUG_MODE').checked).toBe(false);

  dialogAnswers.push('/pkg/LOGICIELS/Ostrel/Ostrel.exe');
  await fireEvent.click(find('#exec-browse'));
  await waitFor(() => expect(toasts()).toEqual(['ALERT The selected executable is not compatible with the NEX']));
  expect(find('#exec-path').value).toBe(KORVEL);

  dialogAnswers.push(other);
  await fireEvent.click(find('#exec-browse'));
  await waitFor(() => expect(find('#exec-path').value).toBe(other));
  await waitFor(() => expect(find('#input-DEBUG_MODE').checked).toBe(true));
  await fireEvent.input(find('#exec-name'), { target: { value: 'Newer' } });
  await confirm(find);
  expect(get(executables)[1]).toEqual({ ...exec, diskpath: other, version: '4.3.0', name: 'Newer', available: true });
  expect(get(executables)[0].diskpath).toBe('/elsewhere');
  expect(disk.files['/pkg/LOGICIELS/Korvel/4.3.0/PROGRAMDATA/LAUNCH.txt']).toMatch(/^DEBUG_MODE::1\n/);
  expect(disk.files[`${KORVEL_DATA}/LAUNCH.txt`]).toBeUndefined();
});

test('a name changed alone is saved; an executable that is no longer listed is reported and its files still written', async () => {
  const exec = korvel({ available: false });
  executables.set([exec]);
  let { find, disk } = await open(ExecConfigurationModal, { exec }, {}, { sections: false });
  await fireEvent.input(find('#exec-name'), { target: { value: 'Renamed' } });
  await confirm(find);
  expect(get(executables)).toEqual([{ ...exec, name: 'Renamed' }]);
  expect(disk.files).toEqual({});
  cleanup();

  const gone = korvel({ diskpath: '/pkg/LOGICIELS/Old/Korvel.exe' });
  ({ find, disk } = await open(ExecConfigurationModal, { exec: gone }));
  await fireEvent.input(find('#exec-name'), { target: { value: 'Lost' } });
  await confirm(find);
  expect(toasts()).toContain('ERROR Could not save the new name of the executable');
  expect(Object.keys(disk.files)).toHaveLength(3);
});

test('an executable no application recognises and a Farnex executable show no file section', async () => {
  for (const exec of [
    { name: '', diskpath: '/pkg/tool.exe', available: true },
    { app_id: 'FX', diskpath: '/pkg/Farnex.exe', available: true },
  ]) {
    const made = configDisk();
    const rendered = await renderPage(ExecConfigurationModal, { answers: made.answers, props: { exec } });
    await waitFor(() => expect(rendered.container.querySelector('#config-confirm')).not.toBeNull());
    expect(rendered.container.querySelectorAll('.config-file')).toHaveLength(0);
    await fireEvent.click(rendered.container.querySelector('#config-confirm'));
    expect(made.disk.files).toEqual({});
    cleanup();
  }
});
