import { createEvent, fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { afterEach, expect, test, vi } from 'vitest';
import { project } from '../support/index.js';
import { settle } from '../stores/fresh.js';
import { renderFresh } from './freshRender.js';

afterEach(() => vi.useRealTimers());

// Lab (closed, holding Inner) and Work (open), a project in each and one at the root.
async function renderTree({ admin = true, view = undefined } = {}) {
  const rendered = await renderFresh('ProjectList', { admin });
  const { projects } = rendered;
  projects.resetDefaultTree();
  projects.addProjects([
    project({ name: 'Moved', path: 'Work' }),
    project({ name: 'Rooted' }),
    project({ name: 'Labbed', path: 'Lab/Inner' }),
  ]);
  await settle();
  projects.expandPath('Work', true);
  await settle();
  if (view) {
    projects.loadViews({ [view]: [] });
    projects.currentView.set(view);
    await settle();
  }
  vi.useFakeTimers();
  return rendered;
}

// A drag carrying project `id`, as the page's drag start would give it.
const carrying = (id) => ({
  types: ['project', 'text/plain'],
  getData: (type) => (type === 'project' ? String(id) : ''),
});
const category = (name) => screen.getByText(name).closest('.category');
const projectRowOf = (name) => screen.getByText(name).closest('.project-list-item');
const categoryOf = (projects, id) => get(projects.getProjectStore(id)).paths.default_viewname;
// Moves the faked clock by `ms`, then lets the stores' refreshes (faked or already under way) run.
const realTimeout = globalThis.setTimeout;
async function flush(ms = 0) {
  vi.advanceTimersByTime(ms);
  for (let i = 0; i < 3; i++) {
    await new Promise((resolve) => realTimeout(resolve, 2));
    vi.advanceTimersByTime(0);
  }
}
const markers = (container) => [...container.querySelectorAll('.marker')].map((marker) => marker.textContent);
async function dropOn(element, id) {
  const event = createEvent.drop(element, { dataTransfer: carrying(id) });
  await fireEvent(element, event);
  await flush();
  return event;
}

test('a project hovering a closed category opens it after 500 ms, each entry restarting the delay', async () => {
  const { container, projects } = await renderTree();
  const labOpen = () => projects.getNodeByPath('Lab').get().expanded;
  await fireEvent.dragEnter(category('Lab'), { dataTransfer: carrying(0) });
  await flush(400);
  await fireEvent.dragEnter(category('Lab'), { dataTransfer: carrying(0) });
  await flush(400);
  expect(labOpen()).toBe(false);
  expect(markers(container)).toEqual(['[.]', '▼']);
  await flush(100);
  expect(labOpen()).toBe(true);
});

test.each([
  ['on a category', () => category('Lab'), 'Lab'],
  ['over a project of a category', () => projectRowOf('Moved'), 'Work'],
  ['over a root project', () => projectRowOf('Rooted'), ''],
])('a drop %s moves the dragged project there and clears the target', async (_, target, expected) => {
  const { container, projects } = await renderTree();
  const over = target();
  await fireEvent.dragEnter(over, { dataTransfer: carrying(0) });
  const event = await dropOn(over, 0);
  expect(event.defaultPrevented).toBe(true);
  expect(categoryOf(projects, 0)).toBe(expected);
  expect(markers(container)).not.toContain('[.]');
});

test.each([
  ['outside admin mode', { admin: false }],
  ['in a custom view', { view: 'byOwner' }],
])('nothing is dragged or moved %s', async (_, setup) => {
  const { container, projects } = await renderTree(setup);
  expect(container.querySelector('.proj[draggable="true"]')).toBeNull();
  const lab = container.querySelector('.category');
  if (lab) await fireEvent.dragEnter(lab, { dataTransfer: carrying(0) });
  await flush(600);
  expect(markers(container)).not.toContain('[.]');
  await dropOn(container.querySelector('#projectList'), 0);
  expect(categoryOf(projects, 0)).toBe('Work');
});

test('a drag that ends without a drop leaves no target marked, and a drop without a project moves nothing', async () => {
  const { container, projects } = await renderTree();
  await fireEvent.dragEnter(category('Lab'), { dataTransfer: carrying(0) });
  expect(markers(container)).toContain('[.]');
  await fireEvent.dragEnd(screen.getByText('Moved').closest('button'));
  await flush();
  expect(markers(container)).not.toContain('[.]');
  await dropOn(container.querySelector('#projectList'), '');
  expect(categoryOf(projects, 0)).toBe('Work');
});

test('a drag start carries the project id and its record as text', async () => {
  await renderTree();
  const data = {};
  const dataTransfer = { setData: (type, value) => (data[type] = value), setDragImage: vi.fn() };
  await fireEvent.dragStart(screen.getByText('Moved').closest('button'), { dataTransfer });
  expect(data.project).toBe('0');
  expect(JSON.parse(data['text/plain']).name).toBe('Moved');
  expect(dataTransfer.setDragImage).toHaveBeenCalledWith(projectRowOf('Moved'), 0, 0);
});
