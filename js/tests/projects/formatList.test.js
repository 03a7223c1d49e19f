import { fireEvent, screen } from '@testing-library/svelte';
import { expect, test } from 'vitest';
import { settle } from '../stores/fresh.js';
import { renderFresh } from './freshRender.js';

const exe = (version, fields = {}) => ({
  app_id: 'KV',
  name: '',
  version,
  diskpath: `C:\\KV\\${version}\\KORVEL.exe`,
  in_production: true,
  available: true,
  ...fields,
});
const P = exe('1.0');
const R = exe('2.0', { in_production: false, name: 'Trial' });
const KORVEL_FILE = { id: 'KVP', app_id: ['KV', 'KVM'], filename: 'project.kvp', site: false };
const RECORD = { id: 0, name: 'Four', diskpath: 'D:\\Four', openable: true, file_type: KORVEL_FILE };

// The launch buttons of RECORD with Korvel's executables `execs` and its default `defaultExec`.
async function renderButtons({ execs = [P, R], defaultExec = P, admin = false, visible = ['KV', 'KVM'] } = {}) {
  const rendered = await renderFresh('FormatList', {
    props: { projectData: RECORD },
    admin,
    stores: ({ applications: { applications, defaultApps, executables } }) => {
      applications.set(
        defaultApps().map((app) => ({
          ...app,
          visible: visible.includes(app.id),
          default_version: app.id === 'KV' && defaultExec ? defaultExec.diskpath : '',
        })),
      );
      executables.set(execs);
    },
  });
  await settle();
  return rendered;
}

const labels = (container) =>
  [...container.querySelectorAll('#globalButton .label')].map((label) => label.textContent.trim());

test.each([
  ['a user, default in production', {}, ['Korvel (1.0)', 'Korvel Manager (no executable available)'], false],
  [
    'a user, default not in production',
    { defaultExec: R },
    ['Korvel (1.0)', 'Korvel Manager (no executable available)'],
    false,
  ],
  ['a user with Korvel alone visible', { visible: ['KV'] }, ['Korvel (1.0)'], false],
  [
    'an admin, default not in production',
    { defaultExec: R, admin: true },
    ['Korvel — Trial', 'Korvel Manager (no executable available)'],
    true,
  ],
  [
    'an admin without default',
    { defaultExec: null, admin: true },
    ['Korvel (1.0)', 'Korvel Manager (no executable available)'],
    true,
  ],
])('%s', async (_, setup, expected, choice) => {
  const { container } = await renderButtons(setup);
  expect(labels(container)).toEqual(expected);
  expect(Boolean(container.querySelector('#optionSelector'))).toBe(choice);
});

test.each([
  ['no visible application', { visible: [] }, ['no executable available']],
  ["only another application's", { visible: ['OL'] }, []],
])('a user with %s sees the heading and %j', async (_, setup, texts) => {
  const { container } = await renderButtons(setup);
  expect(screen.getByText('Available executables')).toBeTruthy();
  expect(container.querySelectorAll('#globalButton')).toHaveLength(0);
  expect([...container.querySelectorAll('.unavailable')].map((block) => block.textContent)).toEqual(texts);
});

test('the option list chooses another version without launching, and admin mode going off brings the default back', async () => {
  const { container, calls, admins } = await renderButtons({ admin: true, visible: ['KV'] });
  await fireEvent.click(container.querySelector('#optionSelector'));
  const options = [...container.querySelectorAll('#options button')];
  expect(options.map((option) => option.textContent.replace(/\s+/g, ' ').trim())).toEqual([
    'Korvel (1.0) Default',
    'Korvel — Trial (2.0)',
  ]);
  await fireEvent.click(options[1]);
  expect(labels(container)).toEqual(['Korvel — Trial', 'Korvel Manager (no executable available)']);
  expect(container.querySelector('#options')).toBeNull();
  expect(calls.filter(([cmd]) => cmd === 'open_project')).toEqual([]);
  admins.adminModeActivated.set(false);
  await settle();
  expect(labels(container)).toEqual(['Korvel (1.0)']);
});

test('pressing the button launches the project with the chosen executable', async () => {
  const { container, calls } = await renderButtons();
  calls.length = 0;
  await fireEvent.click(container.querySelector('#globalButton'));
  expect(calls.filter(([cmd]) => cmd === 'open_project')).toEqual([
    ['open_project', { projectPath: 'D:\\Four', exec: P, showStartup: false, create: false }],
  ]);
});

test('a copy of the chosen executable disables its button and fills the bar until no copy runs', async () => {
  const { container, applications } = await renderButtons();
  const button = container.querySelector('#globalButton');
  const bar = container.querySelector('#progress-bar');
  applications.networkLaunchProgress.set([{ exec: P, progress: 40 }]);
  await settle();
  expect([button.disabled, bar.style.width]).toEqual([true, '40%']);
  applications.networkLaunchProgress.set([{ exec: R, progress: 10 }]);
  await settle();
  expect([button.disabled, bar.style.width]).toEqual([true, '0%']);
  applications.networkLaunchProgress.set([]);
  await settle();
  expect([button.disabled, bar.style.width]).toEqual([false, '0%']);
});
