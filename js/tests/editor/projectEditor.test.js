// The project editor: its copy, its fields and what it writes back.
import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import { position, project, quietConsole } from '../support/index.js';
import { settle } from '../stores/fresh.js';
import { freshHost } from './host.js';

const EDITOR = 'projects/ProjectEditorModal.svelte';
const KVP = { id: 'KVP', app_id: ['KV'], filename: 'Korvel.kvp', site: false };
const MANAGER = {
  app_id: 'KVM',
  name: '',
  version: '2.0',
  diskpath: 'C:\\KVM.exe',
  in_production: false,
  available: true,
};

// The folders of these tests lie in the projects root, /p.
const storedForm = ({ path }) => path.replace(/^\/p\//, '<PROJECTS>/');

const field = (selector) => document.querySelector(selector);
const recordOf = (page, id) => get(page.projects.getProjectStore(id));

// Types into a field and releases the key, as the checks listen to key releases.
async function typeInto(selector, text) {
  await fireEvent.input(field(selector), { target: { value: text } });
  await fireEvent.keyUp(field(selector));
  await settle();
}

async function listed(page, records, categories = []) {
  page.projects.addProjects(records);
  page.categories.initCategories(
    records.map((record) => record.path),
    categories,
  );
  await settle();
}

test('adding a folder from a custom view fills the attributes from the place and files it there in stored form', async () => {
  const page = await freshHost({
    answers: { find_project_file: KVP, get_project_name: 'Agence - Quai', compute_root_path: storedForm },
  });
  page.projects.loadViews({ Sites: ['site', 'floor'] });
  await listed(page, [project({ name: 'First', path: 'Cat', attributes: { site: 'S0', note: 'n', floor: 'F0' } })]);
  page.projects.currentView.set('Sites');
  await page.open(EDITOR, { projectData: { diskpath: '/p/Quai', path: 'S1/F2' }, projectFile: KVP });

  expect(field('.title').textContent).toBe('Add a project');
  expect(page.calls).toContainEqual(['get_project_name', { filePath: '/p/Quai/Korvel.kvp' }]);
  expect(field('#name').value).toBe('Agence - Quai');
  const values = [...document.querySelectorAll('#attributes input')].map((input) => [input.name, input.value]);
  expect(values).toEqual([
    ['site', 'S1'],
    ['note', ''],
    ['floor', 'F2'],
  ]);
  expect(field('#path select').value).toBe('');

  await fireEvent.click(field('#confirm'));
  await settle();
  const added = recordOf(page, 1);
  expect(added).toMatchObject({
    name: 'Agence - Quai',
    diskpath: '<PROJECTS>/Quai',
    path: '',
    attributes: { site: 'S1', note: '', floor: 'F2' },
  });
  expect([...page.projects.getNodeByPath('S1/F2', false, 'Sites').get().projects]).toEqual([1]);
  expect([...page.projects.getNodeByPath('').get().projects]).toEqual([1]);
  expect(get(page.modal.modalComponent)).toBeNull();
});

test('adding the first project of all: no attribute section, no attributes', async () => {
  const page = await freshHost({ answers: { find_project_file: KVP, get_project_name: 'Solo' } });
  await page.open(EDITOR, { projectData: { diskpath: '/p/Solo', path: '' }, projectFile: KVP });
  expect(field('#attributes')).toBeNull();
  await fireEvent.click(field('#confirm'));
  await settle();
  expect(recordOf(page, 0)).toMatchObject({ name: 'Solo', attributes: {}, positions: [] });
});

test('a folder whose stored form cannot be had keeps the dialog open and says so', async () => {
  const page = await freshHost({
    answers: { find_project_file: KVP, get_project_name: 'Solo', compute_root_path: () => Promise.reject('no bridge') },
  });
  quietConsole();
  await page.open(EDITOR, { projectData: { diskpath: '/p/Solo', path: '' }, projectFile: KVP });
  await fireEvent.click(field('#confirm'));
  await settle();
  expect(page.projects.currentProjects()).toEqual([]);
  expect(get(page.modal.modalComponent)).not.toBeNull();
  expect(get(page.notifications.notifications).map(({ message }) => message)).toEqual(['no bridge']);
});

test('clearing the geographic field keeps only the picture position; a bad text shows until erased', async () => {
  const page = await freshHost({ answers: { find_project_file: KVP } });
  const both = [position('geographic', 45.5, 5.25), position('image', 10, 20), position('other', 1, 2)];
  await listed(page, [project({ name: 'P', positions: both })]);
  await page.open(EDITOR, { projectData: recordOf(page, 0) });

  expect(field('input[name=geographic]').value).toBe('45.5, 5.25');
  await typeInto('input[name=geographic]', '45.5; 5.25');
  expect(screen.queryByText('Invalid coordinates')).not.toBeNull();
  expect(field('input[name=geographic]').classList.contains('error')).toBe(true);
  await typeInto('input[name=geographic]', '');
  expect(screen.queryByText('Invalid coordinates')).toBeNull();
  await typeInto('input[name=image]', '10.6, 20.4');

  await fireEvent.click(field('#confirm'));
  await settle();
  expect(recordOf(page, 0).positions).toEqual([position('image', 11, 20)]);
});

test('an edit after a smaller id was deleted changes the edited project alone, and only what it edits', async () => {
  const page = await freshHost({ answers: { find_project_file: KVP } });
  await listed(
    page,
    [project({ name: 'A' }), project({ name: 'B', path: 'Old' }), project({ name: 'C', path: 'Old', favorite: true })],
    ['New'],
  );
  page.projects.deleteProject(0);
  await settle();
  const before = recordOf(page, 1);
  await page.open(EDITOR, { projectData: recordOf(page, 2) });
  // What the disk told meanwhile is not the editor's to undo.
  page.projects.getProjectStore(2).update((record) => ({ ...record, openable: false, lastOpened: 1234 }));

  await typeInto('#name', 'C renamed');
  await fireEvent.change(field('#path select'), { target: { value: 'New' } });
  await fireEvent.click(field('#confirm'));
  await settle();

  expect(recordOf(page, 1)).toEqual(before);
  expect(recordOf(page, 2)).toMatchObject({
    name: 'C renamed',
    path: 'New',
    favorite: true,
    file_type: KVP,
    openable: false,
    lastOpened: 1234,
  });
  expect([...page.projects.getNodeByPath('New').get().projects]).toEqual([2]);
  expect([...page.projects.getNodeByPath('Old').get().projects]).toEqual([1]);
});

test('an emptied name shows its error and disables Confirm until filled again', async () => {
  const page = await freshHost({ answers: { find_project_file: null } });
  await listed(page, [project({ name: 'P' })]);
  await page.open(EDITOR, { projectData: recordOf(page, 0) });
  expect(screen.queryByText('No project file was found in this folder')).not.toBeNull();
  expect(field('#confirm').disabled).toBe(false);

  await typeInto('#name', '');
  expect(screen.queryByText('A name is required')).not.toBeNull();
  expect(field('#confirm').disabled).toBe(true);
  await typeInto('#name', 'Q');
  expect(field('#confirm').disabled).toBe(false);
});

test('Cancel leaves the project as it was', async () => {
  const page = await freshHost({ answers: { find_project_file: KVP } });
  await listed(page, [project({ name: 'P' })]);
  const before = recordOf(page, 0);
  await page.open(EDITOR, { projectData: before });
  await typeInto('#name', 'Changed');
  await fireEvent.click(screen.getByText('Cancel'));
  await settle();
  expect(recordOf(page, 0)).toBe(before);
  expect(get(page.modal.modalComponent)).toBeNull();
});

test.each([
  ['its version', MANAGER, MANAGER],
  ['an unknown version, sent as the empty text', { ...MANAGER, version: undefined }, { ...MANAGER, version: '' }],
])(
  'creating starts Korvel Manager of %s with create true and lists the project without waiting for it',
  async (_, manager, sent) => {
    const page = await freshHost({
      answers: {
        open_project: () => new Promise(() => {}),
        get_project_name: 'Nouveau',
        find_project_file: null,
        compute_root_path: storedForm,
      },
    });
    const { applications, executables, defaultApps } = page.applications;
    applications.set(defaultApps());
    executables.set([manager]);
    await listed(page, [], ['A']);
    await page.open(EDITOR, { projectData: { diskpath: '/p/Empty', path: 'A' }, projectFile: KVP, create: true });

    expect(field('.title').textContent).toBe('Create a project');
    expect(field('#diskpath input').disabled).toBe(true);
    expect(screen.queryByText('No project file was found in this folder')).toBeNull();
    expect(field('#confirm')).toBeNull();
    await fireEvent.click(field('#globalButton'));
    await settle();

    expect(page.calls.filter(([cmd]) => cmd === 'open_project')).toEqual([
      ['open_project', { projectPath: '/p/Empty', exec: sent, showStartup: false, create: true }],
    ]);
    expect(recordOf(page, 0)).toMatchObject({ name: 'Nouveau', diskpath: '<PROJECTS>/Empty', path: 'A' });
    expect(get(page.modal.modalComponent)).toBeNull();
  },
);

test('a disk check that answers after the edit keeps the edited name and folder', async () => {
  let answer;
  const late = new Promise((resolve) => (answer = resolve));
  const page = await freshHost({ answers: { find_project_file: () => late } });
  await listed(page, [project({ name: 'P', diskpath: 'D:\\Old' })]);
  await page.open(EDITOR, { projectData: recordOf(page, 0) });
  await typeInto('#name', 'Renamed');
  await typeInto('#diskpath input', 'D:\\New');
  await fireEvent.click(field('#confirm'));
  answer(KVP);
  await settle();
  expect(recordOf(page, 0)).toMatchObject({ name: 'Renamed', diskpath: 'D:\\New', checking: false });
});

test('a second press after a failed write-back retries the write-back without starting Korvel Manager again', async () => {
  let stored = () => Promise.reject('Could not compute the stored form');
  const page = await freshHost({
    answers: {
      open_project: () => new Promise(() => {}),
      get_project_name: 'Nouveau',
      find_project_file: null,
      compute_root_path: (request) => stored(request),
    },
  });
  const { applications, executables, defaultApps } = page.applications;
  applications.set(defaultApps());
  executables.set([MANAGER]);
  await listed(page, [], ['A']);
  await page.open(EDITOR, { projectData: { diskpath: '/p/Empty', path: 'A' }, projectFile: KVP, create: true });
  await fireEvent.click(field('#globalButton'));
  await settle();
  expect(get(page.modal.modalComponent)).not.toBeNull();

  stored = storedForm;
  await fireEvent.click(field('#globalButton'));
  await settle();
  expect(page.calls.filter(([cmd]) => cmd === 'open_project')).toHaveLength(1);
  expect(recordOf(page, 0)).toMatchObject({ name: 'Nouveau', diskpath: '<PROJECTS>/Empty' });
  expect(get(page.modal.modalComponent)).toBeNull();
});
