import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import { project } from '../support/index.js';
import { settle } from '../stores/fresh.js';
import { renderSettings } from './render.js';

// Two projects with the attributes floor and room, a custom view on them, and the dialog open.
async function openDialog({ answer = true } = {}) {
  const asked = [];
  const rendered = await renderSettings('settings/projects/ProjectPanel', {
    admin: true,
    answers: { 'dialog.ask': ({ message }) => (asked.push(message), answer) },
  });
  rendered.projects.addProjects([
    project({ name: 'A', attributes: { floor: '1', room: 'R1' } }),
    project({ name: 'B', attributes: { floor: '2', room: 'R2' } }),
  ]);
  rendered.projects.loadViews({ Levels: ['floor', 'room'] });
  await settle();
  await fireEvent.click(rendered.container.querySelector('#manageAttributes'));
  await settle();
  return { ...rendered, asked };
}

const shownNames = () => [...document.querySelectorAll('#attributes .name')].map((e) => e.textContent);
const attributesOf = (projects) => get(projects.projects).map((record) => record.attributes);
const box = (name) =>
  [...document.querySelectorAll('#attributes .attribute')].find((e) => e.textContent.includes(name));

async function add(name) {
  await fireEvent.input(document.querySelector('#newAttribute'), { target: { value: name } });
  await fireEvent.click(document.querySelector('.attribute.new button'));
}

async function remove(name) {
  const buttons = box(name).querySelectorAll('button');
  await fireEvent.click(buttons[buttons.length - 1]);
}

async function rename(name, to) {
  await fireEvent.click(box(name).querySelector('button'));
  await fireEvent.input(document.querySelector('#attributes input.rename'), { target: { value: to } });
  await fireEvent.click(document.querySelector('#attributes input.rename').nextElementSibling);
}

async function confirm() {
  await fireEvent.click(document.querySelector('#confirm'));
  await settle();
}

test('with no project the attribute button is disabled', async () => {
  const { container } = await renderSettings('settings/projects/ProjectPanel', { admin: true });
  expect(container.querySelector('#manageAttributes').disabled).toBe(true);
});

test("renames A to B and B to C apply in order: the third name holds the first one's values", async () => {
  const { projects, asked } = await openDialog();
  await rename('floor', 'level');
  await rename('level', 'storey');
  expect(shownNames()).toEqual(['storey', 'room']);
  await confirm();
  expect(asked[0]).toContain('Rename the attribute FLOOR to LEVEL\nRename the attribute LEVEL to STOREY\n');
  expect(attributesOf(projects)).toEqual([
    { storey: '1', room: 'R1' },
    { storey: '2', room: 'R2' },
  ]);
  expect(get(projects.views).Levels).toEqual(['storey', 'room']);
  expect(document.querySelector('#myDialog')).toBe(null);
});

test('adding then deleting the same new name changes nothing', async () => {
  const { projects } = await openDialog();
  await add('zone');
  await remove('zone');
  await confirm();
  expect(attributesOf(projects)).toEqual([
    { floor: '1', room: 'R1' },
    { floor: '2', room: 'R2' },
  ]);
  expect(get(projects.views).Levels).toEqual(['floor', 'room']);
});

test('a name already there is refused with the alert; one differing only in case is accepted', async () => {
  const { projects, spies } = await openDialog();
  await add('floor');
  expect(spies.ALR.mock.calls.map(([msg]) => msg)).toEqual(['This name is already used']);
  expect(document.querySelector('#newAttribute').value).toBe('floor');
  await add('Floor');
  expect(shownNames()).toEqual(['floor', 'room', 'Floor']);
  await rename('room', 'floor');
  expect(spies.ALR.mock.calls).toHaveLength(2);
  expect(document.querySelector('#attributes input.rename')).not.toBe(null);
  await confirm();
  expect(attributesOf(projects)).toEqual([
    { floor: '1', room: 'R1', Floor: '' },
    { floor: '2', room: 'R2', Floor: '' },
  ]);
});

test('the confirmation lists an added floor then a deleted room, upper-cased; the deletion reaches projects and views', async () => {
  const { projects, asked } = await openDialog();
  await remove('floor');
  await add('floor');
  await remove('room');
  await confirm();
  expect(asked).toEqual([
    'Warning, these actions will affect every projects, here is the list of actions done : \n\n ' +
      'Remove the attribute FLOOR\nAdd the attribute FLOOR\nRemove the attribute ROOM\n \n Are you sure to procceed ?',
  ]);
  expect(attributesOf(projects)).toEqual([{ floor: '' }, { floor: '' }]);
  expect(get(projects.views).Levels).toEqual([]);
});

test('answering no keeps the dialog and its queue; cancel drops it', async () => {
  const { projects, asked } = await openDialog({ answer: false });
  await remove('room');
  await confirm();
  expect(document.querySelector('#myDialog')).not.toBe(null);
  expect(shownNames()).toEqual(['floor']);
  await confirm();
  expect(asked).toHaveLength(2);
  expect(asked[1]).toContain('Remove the attribute ROOM\n');
  await fireEvent.click(document.querySelector('#cancel'));
  expect(document.querySelector('#myDialog')).toBe(null);
  expect(attributesOf(projects)).toEqual([
    { floor: '1', room: 'R1' },
    { floor: '2', room: 'R2' },
  ]);
});

test('the default-view list starts on the default view and a choice shows the view at once', async () => {
  const { container, projects } = await renderSettings('settings/projects/ProjectPanel', { admin: true });
  projects.loadViews({ Sites: ['site'] });
  await settle();
  const select = container.querySelector('#viewSelect');
  expect([...select.options].map((option) => option.textContent)).toEqual(['System view', 'Sites']);
  expect(select.value).toBe('default_viewname');
  await fireEvent.change(select, { target: { value: 'Sites' } });
  expect([get(projects.defaultView), get(projects.currentView)]).toEqual(['Sites', 'Sites']);
});

test('outside admin mode the panel shows its heading alone', async () => {
  const { container } = await renderSettings('settings/projects/ProjectPanel');
  expect(screen.getByText('Project parameters')).toBeTruthy();
  expect(container.querySelector('#manageAttributes, #viewSelect')).toBe(null);
});
