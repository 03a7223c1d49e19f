import { createEvent, fireEvent, render, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import { deferredShown, project } from '../support/index.js';
import { settle } from '../stores/fresh.js';
import { renderFresh } from './freshRender.js';

// The view editor as the admin buttons of the view selector open it: on the view Sites (site,
// floor) when `edit`, else on a new view; the first project's attributes are site, floor, owner.
async function openEditor({
  edit = true,
  records = [project({ attributes: { site: 'A', floor: '1', owner: 'B' } })],
} = {}) {
  const rendered = await renderFresh('ViewField', { admin: true });
  const { projects } = rendered;
  projects.resetDefaultTree();
  projects.addProjects(records);
  projects.loadViews({ Sites: ['site', 'floor'] });
  projects.setDefaultView('Sites');
  await settle();
  await fireEvent.click(rendered.container.querySelector(`#viewGlobal img[alt="${edit ? 'Edit' : 'Add'}"]`));
  await deferredShown();
  const modal = await import('../../src/stores/modal.store.js');
  const dialog = render(get(modal.modalComponent), { props: get(modal.modalProps) ?? {} });
  return { ...rendered, modal, dialog: dialog.container };
}

const list = (dialog, id) => [...dialog.querySelectorAll(`#${id} .attribute`)].map((button) => button.textContent);
const lists = (dialog) => ({ base: list(dialog, 'base'), view: list(dialog, 'view') });
const confirmButton = () => screen.getByText('Confirm');
const arrow = (alt) => fireEvent.click(screen.getByAltText(alt).closest('button'));
const attribute = (dialog, name) => dialog.querySelector(`.attribute[id="${name}"]`);

test("the editor opens on a copy of the view, with the heading and the first project's other attributes", async () => {
  const { dialog } = await openEditor();
  expect(dialog.querySelector('#title h2').textContent).toBe('View');
  expect(screen.getByPlaceholderText('Name').value).toBe('Sites');
  expect(lists(dialog)).toEqual({ base: ['owner'], view: ['site', 'floor'] });
  expect(attribute(dialog, 'owner').getAttribute('parent')).toBe('base');
  expect(attribute(dialog, 'site').getAttribute('parent')).toBe('view');
});

test.each([
  ['confirm keeps the new order and shows the view', 'Confirm', ['floor', 'site']],
  ['cancel leaves the view as it was', 'Cancel', ['site', 'floor']],
])('moving floor above site, then %s', async (_, end, order) => {
  const { dialog, projects, modal } = await openEditor();
  await fireEvent.click(attribute(dialog, 'floor'));
  expect(attribute(dialog, 'floor').classList.contains('selected')).toBe(true);
  await arrow('Move up');
  await arrow('Move up');
  expect(lists(dialog).view).toEqual(['floor', 'site']);
  await fireEvent.click(screen.getByText(end));
  await settle();
  expect(get(projects.views).Sites).toEqual(order);
  expect(get(modal.modalComponent)).toBeNull();
  if (end === 'Confirm') expect(projects.getNodeByPath('1', false, 'Sites')).toBeTruthy();
});

test('the side arrows move the selected attribute between the lists', async () => {
  const { dialog } = await openEditor();
  await fireEvent.click(attribute(dialog, 'owner'));
  await arrow('Move right');
  expect(lists(dialog)).toEqual({ base: [], view: ['site', 'floor', 'owner'] });
  await fireEvent.click(attribute(dialog, 'site'));
  await arrow('Move left');
  await arrow('Move down');
  expect(lists(dialog)).toEqual({ base: ['site'], view: ['floor', 'owner'] });
});

test('renaming Sites to Places replaces it in the selector, and the start-up view becomes the built-in one', async () => {
  const { container, projects } = await openEditor();
  await fireEvent.input(screen.getByPlaceholderText('Name'), { target: { value: 'Places' } });
  await fireEvent.click(confirmButton());
  await settle();
  const options = [...container.querySelectorAll('#viewSelect option')].map((option) => option.value);
  expect(options).toEqual(['default_viewname', 'Places']);
  expect(container.querySelector('#viewSelect').value).toBe('Places');
  expect(get(projects.defaultView)).toBe('default_viewname');
});

test.each([
  ['an empty name', ''],
  ["the built-in view's reserved name", 'default_viewname'],
])('the confirmation is disabled for %s', async (_, name) => {
  const { dialog, projects } = await openEditor();
  await fireEvent.input(screen.getByPlaceholderText('Name'), { target: { value: name } });
  expect(confirmButton().disabled).toBe(true);
  await fireEvent.click(confirmButton());
  expect(Object.keys(get(projects.views))).toEqual(['default_viewname', 'Sites']);
  expect(dialog.isConnected).toBe(true);
});

test('a new view without any project has nothing to choose, and cannot be confirmed', async () => {
  const { dialog } = await openEditor({ edit: false, records: [] });
  expect(screen.getByPlaceholderText('Name').value).toBe('');
  await fireEvent.input(screen.getByPlaceholderText('Name'), { target: { value: 'Floors' } });
  expect(lists(dialog)).toEqual({ base: [], view: [] });
  expect(confirmButton().disabled).toBe(true);
});

// Drags the attribute `name` onto the element `target` of the dialog, as a pointer would.
async function dragOnto(dialog, name, target) {
  const source = attribute(dialog, name);
  await fireEvent.dragStart(source);
  await fireEvent.dragEnter(target);
  const over = createEvent.dragOver(target);
  await fireEvent(target, over);
  expect(over.defaultPrevented).toBe(true);
  await fireEvent.drop(target);
  await fireEvent.dragEnd(source);
}

test.each([
  ["onto the view's free area", (d) => d.querySelector('#view'), { base: [], view: ['site', 'floor', 'owner'] }],
  ["onto one of the view's attributes", (d) => attribute(d, 'site'), { base: [], view: ['site', 'floor', 'owner'] }],
  ["onto the view's heading", (d) => d.querySelector('#view h3'), { base: ['owner'], view: ['site', 'floor'] }],
  ['back onto its own list', (d) => d.querySelector('#vracAttr'), { base: ['owner'], view: ['site', 'floor'] }],
])('dragging owner %s', async (_, target, expected) => {
  const { dialog } = await openEditor();
  await dragOnto(dialog, 'owner', target(dialog));
  expect(lists(dialog)).toEqual(expected);
});

test.each([
  ['free area', (d) => d.querySelector('#vracAttr')],
  ['attributes', (d) => attribute(d, 'owner')],
])("dragging site back onto the available list's %s puts it at the end", async (_, target) => {
  const { dialog } = await openEditor();
  await dragOnto(dialog, 'site', target(dialog));
  expect(lists(dialog)).toEqual({ base: ['owner', 'site'], view: ['floor'] });
});
