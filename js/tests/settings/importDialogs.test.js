import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import { executable, project } from '../support/index.js';
import { settle } from '../stores/fresh.js';
import { renderSettings } from './render.js';

const SITE = { id: 'SITE_KVP', app_id: ['KV'], filename: 'KorvelSite.kvp', site: true };
const PLAIN = { id: 'KVP', app_id: ['KV', 'OL', 'KVM', 'FX'], filename: 'Korvel.kvp', site: false };

// The package as get_package_projects answers it: absolute folders.
const PACKAGE_PROJECTS = [
  { name: 'Lyon', diskpath: '/pkg/PROJETS/Lyon', file_type: PLAIN },
  { name: 'Delta', diskpath: '/pkg/PROJETS/Sud/Delta', file_type: SITE },
  { name: 'Tokyo', diskpath: '/pkg/PROJETS/Tokyo', file_type: PLAIN },
];

const ANSWERS = {
  compute_root_path: ({ path }) => path.replace('/pkg/PROJETS', '<PROJECTS>').replaceAll('/', '\\'),
  get_package_projects: PACKAGE_PROJECTS,
};

async function panel(answers = {}) {
  const rendered = await renderSettings('settings/import/ImportExportPanel', {
    admin: true,
    answers: { ...ANSWERS, ...answers },
  });
  rendered.projects.addProjects([project({ name: 'Lyon depot', diskpath: '<PROJECTS>\\Lyon', path: 'Old' })]);
  rendered.applications.applications.set(rendered.applications.defaultApps());
  await settle();
  return rendered;
}

const listed = (selector) => [...document.querySelectorAll(selector)].map((e) => e.textContent.trim());
const names = (projects) => get(projects.projects).map((record) => `${record.name} ${record.diskpath}`);

test('a package import lists the new projects, marks site ones, adds only them, and twice adds nothing', async () => {
  const { container, projects } = await panel();
  await fireEvent.click(container.querySelector('#importPackageProjects'));
  await settle();
  expect(screen.getByText("You're about to import 2 projects in the NEX")).toBeTruthy();
  expect(listed('#projectlist .fresh')).toEqual(['Delta(Korvel Site)', 'Tokyo']);
  expect(listed('#projectlist .known')).toEqual(['Lyon']);
  await fireEvent.click(container.querySelector('#confirm'));
  await settle();
  expect(container.querySelector('#myDialog')).toBe(null);
  expect(names(projects)).toEqual([
    'Lyon depot <PROJECTS>\\Lyon',
    'Delta <PROJECTS>\\Sud\\Delta',
    'Tokyo <PROJECTS>\\Tokyo',
  ]);

  await fireEvent.click(container.querySelector('#importPackageProjects'));
  await settle();
  expect(screen.getByText("You're about to import 0 projects in the NEX")).toBeTruthy();
  expect(listed('#projectlist .fresh')).toEqual([]);
  await fireEvent.click(container.querySelector('#confirm'));
  await settle();
  expect(get(projects.projects)).toHaveLength(3);
});

test('an empty package says so and offers no confirmation', async () => {
  const { container } = await panel({ get_package_projects: [] });
  await fireEvent.click(container.querySelector('#importPackageProjects'));
  await settle();
  expect(screen.getByText('No project to import')).toBeTruthy();
  expect(container.querySelector('#confirm')).toBe(null);
});

test('a CSV import lists every record, the known ones again, and after confirmation only they remain', async () => {
  const csv = 'name;diskpath;path;floor\nLyon;<PROJECTS>\\Lyon;Rhone/Est;1\nNice;D:\\Nice;Sud;2';
  const { container, projects, categories } = await panel({ 'dialog.open': '/in/p.csv', read_file: csv });
  await fireEvent.click(container.querySelector('#importCSV'));
  await settle();
  expect(container.querySelector('#importMessage').textContent.replace(/\s+/g, ' ').trim()).toBe(
    "You're about to import 2 projects in the NEX. The current projects will be replaced by the imported ones.",
  );
  expect(listed('#projectlist .fresh')).toEqual(['Nice']);
  expect(listed('#projectlist .known')).toEqual(['Lyon']);
  await fireEvent.click(container.querySelector('#cancel'));
  expect(names(projects)).toEqual(['Lyon depot <PROJECTS>\\Lyon']);

  await fireEvent.click(container.querySelector('#importCSV'));
  await settle();
  await fireEvent.click(container.querySelector('#confirm'));
  await settle();
  expect(names(projects)).toEqual(['Lyon <PROJECTS>\\Lyon', 'Nice D:\\Nice']);
  expect(get(projects.projects).map((record) => record.attributes)).toEqual([{ floor: '1' }, { floor: '2' }]);
  expect([...get(categories.categories)].sort()).toEqual(['Rhone', 'Rhone/Est', 'Sud']);
});

// 1,000 exported rows, a hand-written one and a known one: every record counts, only the lines in
// view are drawn (jsdom's box has no height, so the margin rows alone), the block keeps the room of
// every line and the known records' heading, and only the folder not yet in root-prefixed form is
// asked of the native side.
test('a preview of a thousand records counts them all and draws only the lines in view', async () => {
  const rows = Array.from({ length: 1000 }, (_, i) => `P${i};<PROJECTS>\\P${i}`);
  const csv = ['name;diskpath', ...rows, 'Nice;/pkg/PROJETS/Nice', 'Lyon;<PROJECTS>\\Lyon'].join('\r\n');
  const { container, calls } = await panel({ 'dialog.open': '/in/p.csv', read_file: csv });
  await fireEvent.click(container.querySelector('#importCSV'));
  await settle();
  expect(container.querySelector('#importMessage').textContent).toContain('import 1002 projects');
  expect(listed('#projectlist .fresh')).toEqual(Array.from({ length: 10 }, (_, i) => `P${i}`));
  expect(container.querySelector('#projectlist .rowBlock').style.height).toBe(`${1003 * 26}px`);
  expect(calls.filter(([cmd]) => cmd === 'compute_root_path')).toEqual([
    ['compute_root_path', { path: '/pkg/PROJETS/Nice' }],
  ]);
});

test.each([
  ['the preview follows a read file', 'read', 1],
  ['nothing follows a file that cannot be read', 'fail', 0],
])('the panel shows the loading text while the chosen CSV is read: %s', async (_, outcome, dialogs) => {
  let answer;
  const read = () => new Promise((resolve, reject) => (answer = { read: resolve, fail: reject }));
  const { container } = await panel({ 'dialog.open': '/in/p.csv', read_file: read });
  await fireEvent.click(container.querySelector('#importCSV'));
  await settle();
  expect(container.querySelector('#csvReading').textContent).toBe('Loading...');
  answer[outcome](outcome === 'read' ? 'name\nLyon' : 'Could not open file : gone');
  await settle();
  expect(container.querySelector('#csvReading')).toBe(null);
  expect(container.querySelectorAll('#myDialog')).toHaveLength(dialogs);
});

// Candidates as makeExecCandidate gives them.
const candidate = (app_id, version, diskpath, existant = false, name = '') => ({
  app_id,
  version,
  diskpath,
  name,
  existant,
});

test('the executables preview groups the new ones by application, lets them be named, and adds only them', async () => {
  const { container, applications, modal } = await panel({
    check_path_exist: true,
    compute_root_path: ({ path }) => path,
  });
  applications.executables.set([executable({ diskpath: '<EXECUTABLES>\\Korvel\\4.2\\Korvel.exe', name: 'Current' })]);
  const Dialog = (await import('../../src/settings/import/ImportExecsModal.svelte')).default;
  let found;
  modal.openModal(Dialog, { execs: new Promise((resolve) => (found = resolve)) });
  await settle();
  expect(screen.getByText('Loading...')).toBeTruthy();
  found([
    candidate('OL', '3.1.0', '<EXECUTABLES>\\Ostrel\\Ostrel.exe'),
    candidate('KV', '4.2', '<EXECUTABLES>\\Korvel\\4.2\\Korvel.exe', true, 'Current'),
    candidate('KV', '4.3', '<EXECUTABLES>\\Korvel\\4.3\\Korvel.exe'),
  ]);
  await settle();
  expect(screen.getByText("You're about to import 2 executables in the NEX")).toBeTruthy();
  expect(listed('#execlist h4')).toEqual(['Korvel', 'Ostrel']);
  expect(listed('.known')).toEqual(['Korvel Current (4.2)']);
  const [korvelName] = container.querySelectorAll('#execlist input');
  await fireEvent.input(korvelName, { target: { value: 'Next' } });
  await fireEvent.click(container.querySelector('#confirm'));
  await settle();
  expect(get(applications.executables).map(({ app_id, name, diskpath }) => `${app_id} ${name} ${diskpath}`)).toEqual([
    'KV Current <EXECUTABLES>\\Korvel\\4.2\\Korvel.exe',
    'OL  <EXECUTABLES>\\Ostrel\\Ostrel.exe',
    'KV Next <EXECUTABLES>\\Korvel\\4.3\\Korvel.exe',
  ]);
});

test('a package without executables says so and offers no confirmation', async () => {
  const { container } = await panel({ get_folder_root_path: '/pkg/LOGICIELS', check_path_exist: true, readDir: [] });
  await fireEvent.click(container.querySelector('#importPackageExecs'));
  await settle();
  expect(screen.getByText('No executable to import')).toBeTruthy();
  expect(container.querySelector('#confirm')).toBe(null);
});
