import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import { deferredShown, project } from '../support/index.js';
import { settle } from '../stores/fresh.js';
import { renderFresh } from './freshRender.js';

const KORVEL_FILE = { id: 'KVP', app_id: ['KV'], filename: 'project.kvp', site: false };
const KORVEL = {
  app_id: 'KV',
  name: '',
  version: '1.0',
  diskpath: 'C:\\KORVEL.exe',
  in_production: true,
  available: true,
};

// The project column with `records`, each found openable by Korvel, whose one executable is the default.
async function renderColumn(records, { admin = false, answers = {} } = {}) {
  const rendered = await renderFresh('ProjectSection', {
    admin,
    answers: { find_project_file: KORVEL_FILE, resolve_relative_path: ({ path }) => path, ...answers },
  });
  const { applications, executables, defaultApps } = rendered.applications;
  applications.set(defaultApps().map((app) => ({ ...app, default_version: app.id === 'KV' ? KORVEL.diskpath : '' })));
  executables.set([KORVEL]);
  rendered.projects.resetDefaultTree();
  rendered.projects.addProjects(records);
  await settle();
  return rendered;
}

test('selecting a project shows its details; the close button clears the selection', async () => {
  const { container, projects } = await renderColumn([
    project({ name: 'Zero', path: 'Lab' }),
    project({ name: 'One' }),
  ]);
  await fireEvent.click(screen.getByText('One'));
  expect(container.querySelector('.details h3').textContent).toBe('One');
  projects.projectSelected.set(0);
  await settle();
  expect(container.querySelector('.details h3').textContent).toBe('Zero');
  await fireEvent.click(container.querySelector('#boutton_close'));
  expect(get(projects.projectSelected)).toBeNull();
  expect(container.querySelector('.details')).toBeNull();
});

test('the launch button opens the project and moves it to the top of the recent list', async () => {
  const { container, calls, projects } = await renderColumn([
    project({ name: 'Old', lastOpened: 2000 }),
    project({ name: '<b>New</b>' }),
  ]);
  projects.projectSelected.set(1);
  await settle();
  expect(container.querySelector('.details h3').textContent).toBe('<b>New</b>');
  calls.length = 0;
  await fireEvent.click(container.querySelector('.details #globalButton'));
  expect(calls.filter(([cmd]) => cmd === 'open_project')).toEqual([
    ['open_project', { projectPath: '<PROJECTS>\\<b>New</b>', exec: KORVEL, showStartup: false, create: false }],
  ]);
  await fireEvent.click(screen.getByText('Recent'));
  await settle();
  const recent = [...container.querySelectorAll('#recentProjectList .projectName')].map((name) => name.textContent);
  expect(recent).toEqual(['<b>New</b>', 'Old']);
});

test('a project without a project file offers no launch', async () => {
  const rendered = await renderFresh('ProjectDetails', {
    props: { projectId: null },
    answers: { find_project_file: null },
  });
  rendered.projects.resetDefaultTree();
  rendered.projects.addProjects([project({ name: 'Gone' })]);
  await settle();
  await rendered.component.$set({ projectId: 0 });
  await settle();
  expect(screen.getByText('The project is not available')).toBeTruthy();
  expect(rendered.container.querySelector('#globalButton')).toBeNull();
});

test('the details block tells the category, the folder, the last opening and the attributes', async () => {
  const { container, projects } = await renderColumn([
    project({ name: 'P', path: '', attributes: { b: '', a: 'x' }, lastOpened: Date.UTC(2024, 0, 2) }),
  ]);
  projects.projectSelected.set(0);
  await settle();
  for (const fold of container.querySelectorAll('.details .fold')) await fireEvent.click(fold);
  const values = [...container.querySelectorAll('.details dd')].map((dd) => dd.textContent.trim());
  expect(values).toEqual(['No location', 'None', '<PROJECTS>\\P', new Date(Date.UTC(2024, 0, 2)).toLocaleString()]);
  const attributes = [...container.querySelectorAll('.attribute')].map((row) => row.textContent.replace(/\s+/g, ''));
  expect(attributes).toEqual(['a:x', 'b:Empty']);
});

test.each([
  ['yes removes the project and closes the details', true, null, true],
  ['no changes nothing', false, 0, false],
])('the removal block asks first: %s', async (_, answer, selected, removed) => {
  const { container, projects } = await renderColumn([project({ name: 'P' })], {
    admin: true,
    answers: { 'dialog.ask': answer },
  });
  projects.projectSelected.set(0);
  await settle();
  await fireEvent.click(screen.getByText(/Parameters/));
  await fireEvent.click(screen.getByText('Remove from the NEX'));
  await settle();
  expect(get(projects.projectSelected)).toBe(selected);
  expect(Boolean(get(projects.getProjectStore(0)).isDeleted)).toBe(removed);
  expect(Boolean(container.querySelector('.details'))).toBe(!removed);
});

test('outside admin mode the details have no removal', async () => {
  const { projects } = await renderColumn([project({ name: 'P' })]);
  projects.projectSelected.set(0);
  await settle();
  expect(screen.queryByText(/Parameters/)).toBeNull();
});

// The dialog the modal host shows, and its properties.
async function shownModal() {
  await deferredShown();
  const modal = await import('../../src/stores/modal.store.js');
  return { component: get(modal.modalComponent), props: get(modal.modalProps) };
}

test.each([
  [
    'the edit button opens the editor',
    'ProjectEditorModal',
    async () => fireEvent.click(screen.getByTitle('Edit the project')),
  ],
  [
    'the parameters button opens the configuration dialog',
    'ProjectConfigurationModal',
    async () => {
      await fireEvent.click(screen.getByText(/Parameters/));
      await fireEvent.click(screen.getByText('Edit the project parameters'));
    },
  ],
])('in admin mode %s on a copy of the record', async (_, name, press) => {
  const { projects } = await renderColumn([project({ name: 'P', attributes: { site: 'Lyon' } })], { admin: true });
  projects.projectSelected.set(0);
  await settle();
  await press();
  const { component, props } = await shownModal();
  const { default: expected } = await import(/* @vite-ignore */ `../../src/projects/${name}.svelte`);
  expect(component).toBe(expected);
  expect(props.projectData).toMatchObject({ id: 0, name: 'P', attributes: { site: 'Lyon' } });
  expect(props.projectData).not.toBe(get(projects.getProjectStore(0)));
});

test('the locate button asks the map to fly to the project; the reduced form has none', async () => {
  const { projects } = await renderColumn([project({ name: 'A' }), project({ name: 'B' })]);
  const { event } = await import('../../src/utils/apis.js');
  const focused = [];
  await event.listen('focus-project', ({ payload }) => focused.push(payload));
  projects.projectSelected.set(1);
  await settle();
  await fireEvent.click(screen.getByTitle('Show the project on the map'));
  await settle();
  expect(focused).toEqual([1]);

  const reduced = await renderFresh('ProjectDetails', { props: { projectId: 0 } });
  reduced.projects.addProjects([project({ name: 'A' })]);
  await settle();
  expect(reduced.container.querySelector('[title="Show the project on the map"]')).toBeNull();
});
