import { get } from 'svelte/store';
import { beforeEach, expect, test } from 'vitest';
import { project } from '../support/index.js';
import { freshStores, settle } from '../stores/fresh.js';

let m;
let launchProject;
beforeEach(async () => {
  m = await freshStores();
  ({ launchProject } = await import('../../src/projects/launch.js'));
});

const exe = (version) => ({ app_id: 'KV', name: '', diskpath: 'C:\\KORVEL.exe', in_production: true, version });

test.each([
  ['a text version', '1.2', '1.2'],
  ['an unknown version', undefined, ''],
  ['a null version', null, ''],
])('a launch with %s marks the project opened, then sends its folder and the executable', async (_, version, sent) => {
  m.projects.addProject(project({ name: 'Four', diskpath: 'D:\\Four' }));
  await settle();
  const before = Date.now();
  let openedWhenSent;
  m.calls.length = 0;
  const store = m.projects.getProjectStore(0);
  const unsubscribe = store.subscribe((record) => {
    if (record.lastOpened !== undefined) openedWhenSent ??= m.calls.filter(([cmd]) => cmd === 'open_project').length;
  });
  const record = get(store);
  expect(record.diskpath).toContain('Four');
  launchProject(record, exe(version));
  unsubscribe();
  expect(get(store).lastOpened).toBeGreaterThanOrEqual(before);
  expect(openedWhenSent).toBe(0);
  expect(m.calls.filter(([cmd]) => cmd === 'open_project')).toEqual([
    ['open_project', { projectPath: record.diskpath, exec: exe(sent), showStartup: false, create: false }],
  ]);
});
