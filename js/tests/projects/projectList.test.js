import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import { deferredShown, project } from '../support/index.js';
import { settle } from '../stores/fresh.js';
import { renderFresh } from './freshRender.js';

// `component` of the project column on fresh stores holding `records` in the built-in view.
async function renderList(records, component = 'ProjectList', options = {}) {
  const rendered = await renderFresh(component, options);
  rendered.projects.resetDefaultTree();
  rendered.projects.addProjects(records);
  await settle();
  return { ...rendered, stores: rendered.projects };
}

const rowTexts = (container, rows = '#sections .project-list') =>
  [...container.querySelectorAll(rows)].map((row) => row.textContent.replace(/\s+/g, ' ').trim());
const search = async (term) => {
  await fireEvent.input(screen.getByPlaceholderText('Search a project'), { target: { value: term } });
  await settle();
};
const expandButton = (container) => container.querySelector('#expandButton');

const TREE = [
  project({ name: 'Zeta' }),
  project({ name: 'Alpha one', path: 'Lab' }),
  project({ name: 'Bravo', path: 'Lab/Tests' }),
  project({ name: 'Table', path: 'Work' }),
  project({ name: 'Chair', path: 'Work' }),
];

test('the rows come sorted, closed categories hide their content, and a click on a category opens it', async () => {
  const { container } = await renderList(TREE);
  expect(rowTexts(container)).toEqual(['Zeta ⚠', '▶ Lab', '▶ Work']);
  await fireEvent.click(screen.getByText('Lab'));
  await settle();
  expect(rowTexts(container)).toEqual(['Zeta ⚠', '▼ Lab', 'Alpha one ⚠', '▶ Tests', '▶ Work']);
});

test('the search shows the matches with their categories opened, and the name as text with the term in bold', async () => {
  const { container } = await renderList([...TREE, project({ name: '<i>ab</i>', path: 'Work' })]);
  await search('ab');
  // Closed categories show their matching content; their marker still tells they are closed.
  expect(rowTexts(container)).toEqual([
    '▶ Lab',
    'Alpha one ⚠',
    '▶ Tests',
    'Bravo ⚠',
    '▶ Work',
    '<i>ab</i> ⚠',
    'Table ⚠',
  ]);
  expect(container.querySelector('#sections i')).toBeNull();
  expect([...container.querySelectorAll('#sections b')].map((b) => b.textContent)).toEqual(['ab', 'ab', 'ab']);
  await search('');
  expect(rowTexts(container)).toEqual(['Zeta ⚠', '▶ Lab', '▶ Work']);
});

// Rows that stay from one keystroke to the next redraw their bold pieces, and a row no longer
// highlighted shows its name plain again.
// The search's rows of every category are made only while a search may need them: a change made
// while nobody searched, or during a search, is found all the same.
test.each([
  ['added before the first search', ['', 'add', 'ab']],
  ['added while the field held a term', ['ab', 'add']],
  ['added between two searches', ['ab', '', 'add', 'ab']],
  ['added while the field had the focus only', ['focus', 'add', 'ab']],
])('the search finds a project in a closed category %s', async (_, steps) => {
  const rendered = await renderList(TREE);
  const field = screen.getByPlaceholderText('Search a project');
  for (const step of steps) {
    if (step === 'add') rendered.projects.addProject(project({ name: 'Abacus', path: 'Lab/Tests' }));
    else if (step === 'focus') await fireEvent.focus(field);
    else await search(step);
    await settle();
  }
  expect(rowTexts(rendered.container)).toEqual([
    '▶ Lab',
    'Alpha one ⚠',
    '▶ Tests',
    'Abacus ⚠',
    'Bravo ⚠',
    '▶ Work',
    'Table ⚠',
  ]);
});

test("the menu's new category is offered every parent, those in closed categories too", async () => {
  const rendered = await renderList(TREE, 'ProjectList', { admin: true });
  await fireEvent.contextMenu(rendered.container.querySelector('#sections'));
  await fireEvent.click(screen.getByText('Add a category'));
  await deferredShown();
  await settle();
  const modal = await import('../../src/stores/modal.store.js');
  expect(
    get(modal.modalProps)
      .allcategories.filter((row) => row.isSection)
      .map((row) => row.path),
  ).toEqual(['Lab', 'Lab/Tests', 'Work']);
});

test('each keystroke moves the bold pieces of the rows that stay', async () => {
  const { container } = await renderList(TREE);
  const bold = () =>
    [...container.querySelectorAll('#sections b')].map(
      (b) => b.closest('.project-list').textContent.trim() + ':' + b.textContent,
    );
  await search('a');
  expect(bold()).toContain('Table ⚠:a');
  expect(bold()).toContain('▶ Lab:a');
  await search('ab');
  expect(bold()).toEqual(['▶ Lab:ab', 'Table ⚠:ab']);
  await search('abl');
  expect(bold()).toEqual(['Table ⚠:abl']);
  expect(rowTexts(container)).toEqual(['▶ Work', 'Table ⚠']);
  await search('ta');
  expect(bold()).toEqual(['Zeta ⚠:ta', 'Table ⚠:Ta']);
});
test('the header offers expand or collapse from the visible rows, and each does its work', async () => {
  const { container } = await renderList(TREE);
  expect(expandButton(container).querySelector('img').alt).toBe('Expand');
  await fireEvent.click(expandButton(container));
  await settle();
  expect(rowTexts(container)).toHaveLength(8);
  expect(expandButton(container).querySelector('img').alt).toBe('Collapse');
  await fireEvent.click(expandButton(container));
  await settle();
  expect(rowTexts(container)).toEqual(['Zeta ⚠', '▶ Lab', '▶ Work']);
});

// A box 10 rows high (jsdom lays nothing out) over 200 projects at the root: the rows in view and
// 10 either side are drawn.
test('a long tree draws the rows in and near its box; scrolling draws the others and keeps the rows that stay', async () => {
  const records = Array.from({ length: 200 }, (_, i) => project({ name: `P${String(i).padStart(3, '0')}` }));
  const { container, stores } = await renderList(records);
  const box = container.querySelector('#sections');
  const names = () => [...box.querySelectorAll('.projectName')].map((name) => name.textContent);
  const scrollTo = async (top) => {
    box.scrollTop = top;
    await fireEvent.scroll(box);
  };
  Object.defineProperty(box, 'clientHeight', { value: 260 });
  await scrollTo(0);
  expect(names()).toEqual(records.slice(0, 20).map((record) => record.name));
  const kept = screen.getByText('P015').closest('.project-list');
  await fireEvent.click(screen.getByText('P015'));
  await scrollTo(26 * 10);
  expect(names()).toEqual(records.slice(0, 30).map((record) => record.name));
  expect(screen.getByText('P015').closest('.project-list')).toBe(kept);
  await scrollTo(26 * 100);
  expect(names()).toEqual(records.slice(90, 120).map((record) => record.name));
  expect(box.firstElementChild.style.height).toBe(`${200 * 26}px`);
  expect(box.firstElementChild.style.paddingTop).toBe(`${90 * 26}px`);
  // Scrolled far down, a search that leaves few rows shows them at once (P001 for its path /1, a
  // text prefix of the match's path /15).
  await search('P015');
  expect(names()).toEqual(['P001', 'P015']);
  expect(screen.getByText('P015').closest('button').classList.contains('selected')).toBe(true);
  expect(get(stores.projectSelected)).toBe(15);
});

test('a click on a project selects it, a second click clears the selection', async () => {
  const { stores } = await renderList(TREE);
  await fireEvent.click(screen.getByText('Zeta'));
  expect(get(stores.projectSelected)).toBe(0);
  expect(screen.getByText('Zeta').closest('button').classList.contains('selected')).toBe(true);
  await fireEvent.click(screen.getByText('Zeta'));
  expect(get(stores.projectSelected)).toBeNull();
});

test('pressing Enter in the search field keeps the term', async () => {
  const { container } = await renderList(TREE);
  await search('tab');
  const submitted = new Event('submit', { cancelable: true });
  container.querySelector('#champderecherche').dispatchEvent(submitted);
  expect(submitted.defaultPrevented).toBe(true);
  expect(screen.getByPlaceholderText('Search a project').value).toBe('tab');
});

test('the recent tab lists the opened projects newest first, and selects as the tree does', async () => {
  const opened = [
    project({ name: 'Old', lastOpened: 1000 }),
    project({ name: 'Never' }),
    project({ name: 'New', lastOpened: 3000, path: 'Lab' }),
  ];
  const { container, stores } = await renderList(opened, 'ProjectSection');
  await fireEvent.click(screen.getByText('Recent'));
  expect(rowTexts(container, '#recentProjectList .project-list-item')).toEqual(['New ⚠', 'Old ⚠']);
  await fireEvent.click(screen.getByText('New'));
  expect(get(stores.projectSelected)).toBe(2);
  stores.markOpenedNow(0);
  await settle();
  expect(rowTexts(container, '#recentProjectList .project-list-item')).toEqual(['Old ⚠', 'New ⚠']);
});

test('the recent tab without any opened project says so', async () => {
  await renderList(TREE, 'ProjectSection');
  await fireEvent.click(screen.getByText('Recent'));
  expect(screen.getByText('No recently opened project')).toBeTruthy();
});

test.each([
  ['no keeps the project', false, ['Zeta ⚠', '▶ Lab', '▶ Work']],
  ['yes removes it', true, ['▶ Lab', '▶ Work']],
])('the remove tool of a row asks first (%s) and leaves the selection as it was', async (_, answer, rows) => {
  const rendered = await renderList(TREE, 'ProjectList', { admin: true, answers: { 'dialog.ask': answer } });
  rendered.projects.projectSelected.set(3);
  expect(rendered.container.querySelector('.editionTools')).toBeNull();
  await fireEvent.mouseEnter(rendered.container.querySelector('.options'));
  await fireEvent.click(rendered.container.querySelector('.editionTools button'));
  await settle();
  expect(rowTexts(rendered.container)).toEqual(rows);
  expect(get(rendered.projects.projectSelected)).toBe(3);
});

const PROJECT_FILE = { id: 'KVP', app_id: ['KV'], filename: 'Korvel.kvp', site: false };

// What the row tools and the drop-up leave behind: the dialog shown, the toasts, the commands.
async function outcome(rendered) {
  await deferredShown();
  const modal = await import('../../src/stores/modal.store.js');
  const { notifications } = await import('../../src/utils/notifications.js');
  const editor = (await import('../../src/projects/ProjectEditorModal.svelte')).default;
  const shown = get(modal.modalComponent);
  return {
    editor: shown === editor ? get(modal.modalProps) : shown,
    toasts: get(notifications).map(({ type, message }) => `${type} ${message}`),
    searched: rendered.calls.filter(([cmd]) => cmd === 'find_project_file').map(([, args]) => args.projectPath),
  };
}

const openTools = async (container, at) => {
  await fireEvent.mouseEnter(container.querySelectorAll('.options')[at]);
  return container.querySelector('.editionTools');
};

const NO_PROJECT = "ALERT The folder dosen't contain any project";
test.each([
  [
    'a folder with a project opens the editor there',
    '/disk/New',
    PROJECT_FILE,
    {
      editor: { projectData: { diskpath: '/disk/New', path: 'Work' }, projectFile: PROJECT_FILE },
      toasts: [],
      searched: ['/disk/New'],
    },
  ],
  [
    'a folder without one says so',
    '/disk/Empty',
    null,
    { editor: null, toasts: [NO_PROJECT], searched: ['/disk/Empty'] },
  ],
  ['no folder chosen does nothing', null, PROJECT_FILE, { editor: null, toasts: [], searched: [] }],
])('the add tool of a row in Work: %s, and the selection stays', async (_, folder, found, expected) => {
  const rendered = await renderList(TREE, 'ProjectList', {
    admin: true,
    answers: { 'dialog.open': folder, find_project_file: found },
  });
  rendered.projects.expandPath('Work', true);
  rendered.projects.projectSelected.set(0);
  await settle();
  rendered.calls.length = 0;
  const tools = await openTools(rendered.container, 1);
  await fireEvent.click(tools.querySelector('[title="Add a project"]'));
  await settle();
  expect(await outcome(rendered)).toEqual(expected);
  expect(get(rendered.projects.projectSelected)).toBe(0);
});

test("the edit tool opens the editor on the row's record", async () => {
  const rendered = await renderList(TREE, 'ProjectList', { admin: true });
  const tools = await openTools(rendered.container, 0);
  await fireEvent.click(tools.querySelector('[title="Edit the project"]'));
  const { editor } = await outcome(rendered);
  expect(editor.projectData).toMatchObject({ id: 0, name: 'Zeta' });
  expect(get(rendered.projects.projectSelected)).toBeNull();
  await fireEvent.mouseLeave(tools);
  expect(rendered.container.querySelector('.editionTools')).toBeNull();
});

test('the drop-up of admin mode adds a project at the root, and a click elsewhere hides its menu', async () => {
  const rendered = await renderList(TREE, 'ProjectList', {
    admin: true,
    answers: { 'dialog.open': '/disk/New', find_project_file: PROJECT_FILE },
  });
  rendered.calls.length = 0;
  const menuButton = rendered.container.querySelector('#dropMenuProjectList > button');
  await fireEvent.click(menuButton);
  await fireEvent.click(document.body);
  expect(rendered.container.querySelector('#menu-items')).toBeNull();
  await fireEvent.click(menuButton);
  await fireEvent.click(screen.getByText('Add a project'));
  await settle();
  expect(rendered.container.querySelector('#menu-items')).toBeNull();
  expect((await outcome(rendered)).editor).toEqual({
    projectData: { diskpath: '/disk/New', path: '' },
    projectFile: PROJECT_FILE,
  });
});

test('outside admin mode there is no drop-up', async () => {
  const { container } = await renderList(TREE);
  expect(container.querySelector('#dropMenu')).toBeNull();
});
