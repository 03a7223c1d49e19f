// The context menu of the project tree and its two category dialogs.
import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import { deferredShown, project } from '../support/index.js';
import { logged, settle } from '../stores/fresh.js';
import { category, projectRow } from '../projects/rows.js';
import { freshHost } from '../editor/host.js';

const MENU = 'projects/ContextMenu.svelte';
const KVP = { id: 'KVP', app_id: ['KV'], filename: 'Korvel.kvp', site: false };

const menu = () => document.querySelector('#contextMenu');
const items = () => [...document.querySelectorAll('.contextMenuItem')].map((item) => item.textContent);
const toasts = (page) => get(page.notifications.notifications).map(({ type, message }) => `${type} ${message}`);

async function tree(page, records, categories = []) {
  page.projects.addProjects(records);
  page.categories.initCategories(
    records.map((record) => record.path),
    categories,
  );
  await settle();
}

test('the menu shows in admin mode only, where it was asked, and closes on a click elsewhere or a new width', async () => {
  const page = await freshHost({ admin: false });
  const { component } = await page.mount(MENU, { data: null, posX: 30, posY: 40, showMenu: true });
  expect(menu()).toBeNull();
  page.admins.adminModeActivated.set(true);
  await settle();
  expect(menu().style.top).toBe('40px');
  expect(menu().style.left).toBe('30px');
  expect(items()).toEqual(['Add a project', 'Add a category']);
  await fireEvent.click(menu());
  expect(menu()).not.toBeNull();
  await fireEvent.click(document.body);
  expect(menu()).toBeNull();
  await component.$set({ showMenu: true });
  await fireEvent(window, new Event('resize'));
  expect(menu()).not.toBeNull();
  window.innerWidth += 100;
  await fireEvent(window, new Event('resize'));
  window.innerWidth -= 100;
  expect(menu()).toBeNull();
});

test.each([
  [
    'a folder that is not empty, to create',
    true,
    { is_empty: false },
    'ERROR There is already data at this location. Please select another folder',
    true,
  ],
  [
    'a folder without a project file, to add',
    false,
    { find_project_file: null },
    "ALERT The folder dosen't contain any project",
    false,
  ],
])('choosing %s reports it and opens nothing', async (_, create, answers, toast, toLog) => {
  const page = await freshHost({ answers: { 'dialog.open': '/p/Busy', ...answers } });
  page.applications.executables.set([{ app_id: 'KVM', available: true }]);
  await page.mount(MENU, { data: null, showMenu: true });
  await fireEvent.click(screen.getByText(create ? 'New project' : 'Add a project'));
  await settle();
  expect(menu()).toBeNull();
  expect(toasts(page)).toEqual([toast]);
  expect(logged(page.calls)).toEqual(toLog ? [toast] : []);
  expect(get(page.modal.modalComponent)).toBeNull();
});

test.each([
  ['adds the project found there', false, { find_project_file: KVP }, 'Add a project'],
  ['creates one in an empty folder', true, { is_empty: true, get_project_file_default: KVP }, 'Create a project'],
])('from a project in A/12, the menu %s at A/12', async (_, create, answers, title) => {
  const page = await freshHost({ answers: { 'dialog.open': '/p/New', get_project_name: 'New', ...answers } });
  page.applications.executables.set([{ app_id: 'KVM', available: true }]);
  await tree(page, [project({ name: 'P1', path: 'A/12' })]);
  await page.mount(MENU, { data: projectRow(0, 'P1', 'A/12'), showMenu: true });
  await fireEvent.click(screen.getByText(create ? 'New project' : 'Add a project'));
  await settle();
  await deferredShown();
  await settle();
  const props = { create: false, ...get(page.modal.modalProps) };
  expect(props).toEqual({ projectData: { diskpath: '/p/New', path: 'A/12' }, projectFile: KVP, create });
  expect(document.querySelector('.title').textContent).toBe(title);
  expect(document.querySelector('#path select').value).toBe('A/12');
});

test('renaming a category: a taken name marks the field and Enter does nothing; a free one renames', async () => {
  const page = await freshHost();
  await tree(page, [project({ name: 'P', path: 'Top/Sub' })], ['Top/Other']);
  await page.mount(MENU, { data: category('Top/Sub'), showMenu: true });
  await fireEvent.click(screen.getByText('Rename'));
  expect(screen.getByText('Rename the category Sub')).toBeTruthy();
  const input = document.querySelector('input[name=newName]');
  expect(input.value).toBe('Sub');
  await fireEvent.input(input, { target: { value: 'Other' } });
  await fireEvent.keyUp(input);
  expect(input.classList.contains('invalid')).toBe(true);
  await fireEvent.submit(input.form);
  expect(menu()).not.toBeNull();
  await fireEvent.input(input, { target: { value: ' Fresh ' } });
  await fireEvent.keyUp(input);
  await fireEvent.submit(input.form);
  await settle();
  expect(menu()).toBeNull();
  expect(get(page.projects.getProjectStore(0)).path).toBe('Top/Fresh');
});

test('renaming a project sets its name; a menu closed meanwhile opens again on its items', async () => {
  const page = await freshHost();
  await tree(page, [project({ name: 'P', path: 'A' })]);
  const { component } = await page.mount(MENU, { data: projectRow(0, 'P', 'A'), showMenu: true });
  await fireEvent.click(screen.getByText('Rename'));
  await fireEvent.click(document.body);
  await component.$set({ showMenu: true });
  expect(items()).toEqual(['Add a project', 'Add a category', 'Rename', 'Remove']);
  await fireEvent.click(screen.getByText('Rename'));
  const input = document.querySelector('input[name=newName]');
  await fireEvent.input(input, { target: { value: 'A/B' } });
  await fireEvent.keyUp(input);
  await fireEvent.submit(input.form);
  await settle();
  expect(get(page.projects.getProjectStore(0)).name).toBe('A/B');
});

test('adding X/Y under no parent with Enter makes both levels; an existing path disables the button', async () => {
  const page = await freshHost();
  await tree(page, [], ['A']);
  const rows = page.projects.calculateFlatlist('default_viewname', true);
  await page.open('Components/PathAdditorModal.svelte', { path: '', allcategories: rows });
  const name = document.querySelector('#name');
  expect(document.activeElement).toBe(name);
  await fireEvent.input(name, { target: { value: 'A' } });
  expect(screen.getByText('Add a category', { selector: 'button' }).disabled).toBe(true);
  await fireEvent.input(name, { target: { value: 'X/Y' } });
  await fireEvent.keyDown(window, { key: 'Enter' });
  await settle();
  expect(get(page.categories.categories)).toEqual(['A', 'X', 'X/Y']);
  expect(get(page.modal.modalComponent)).toBeNull();
});

test('removing a category tells how many projects go, or that they are kept', async () => {
  const page = await freshHost();
  await tree(page, [
    project({ name: 'a', path: 'Top' }),
    project({ name: 'b', path: 'Top/Sub' }),
    project({ name: 'c', path: 'Top/Sub' }),
  ]);
  await page.open('Components/PathRemoverModal.svelte', { categoryPath: 'Top' });
  expect(document.querySelector('#removalOutcome').textContent.trim()).toBe(
    '3 project(s) will be removed from the NEX.',
  );
  await fireEvent.click(document.querySelector('#optionKeepProjects'));
  expect(document.querySelector('#removalOutcome').textContent.trim()).toBe(
    'The projects will be moved to the root of the categories.',
  );
  await fireEvent.click(screen.getByText('Remove'));
  await settle();
  expect([0, 1, 2].map((id) => get(page.projects.getProjectStore(id)).path)).toEqual(['', '', '']);
  expect(get(page.modal.modalComponent)).toBeNull();
});
