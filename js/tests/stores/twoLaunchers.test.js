// Two launchers on one package: a save never replaces a shared file that the other one wrote
// after this page loaded it.
import { get } from 'svelte/store';
import { afterEach, expect, test } from 'vitest';
import { CONFIG, DATA, golden, GOLDEN_DISK } from './fakeNative.js';
import { settle } from './fresh.js';
import { loadFrom, toasts } from './loadedPage.js';

afterEach(() => {
  document.body.replaceWith(document.createElement('body'));
});

const goldenFiles = () => ({ files: { [CONFIG]: golden('config.json'), [DATA]: golden('data.json') }, ...GOLDEN_DISK });
const changedText = (file) =>
  `The shared file ${file} was not saved: another NEX changed it since it was loaded; a reload gets the other changes`;
const writes = (m) => m.calls.filter(([cmd]) => cmd === 'write_file').map(([, { filePath }]) => filePath);

// This page's change, waiting for the Save button.
async function addAdmin(m) {
  m.admin.admins.update((list) => [...list, 'carol']);
  await settle();
  expect(get(m.store.configDirty)).toBe(true);
}

test.each([
  ['config.json changed', goldenFiles(), CONFIG, golden('config.json').replace('"image": 0', '"image": 40')],
  [
    'config.json changed, its length kept',
    goldenFiles(),
    CONFIG,
    golden('config.json').replace('"image": 0', '"image": 9'),
  ],
  ['data.json changed', goldenFiles(), DATA, golden('data.json').replace('"Asia"\n', '"Asia",\n\t\t"Oceania"\n')],
  [
    'config.json created after a load without it',
    { files: { [DATA]: golden('data.json') }, ...GOLDEN_DISK },
    CONFIG,
    '{}',
  ],
  ['data.json removed', goldenFiles(), DATA, undefined],
])('%s by another NEX: nothing is written, the page stays dirty and says so', async (_, disk, file, other) => {
  const m = await loadFrom(disk);
  await addAdmin(m);
  if (other === undefined) m.disk.delete(file);
  else m.disk.set(file, other);
  const before = new Map(m.disk);
  expect(await m.store.saveConfigFile()).toBe(false);
  expect(writes(m)).toEqual([]);
  expect(m.disk).toEqual(before);
  expect(get(m.store.configDirty)).toBe(true);
  expect(toasts(m)).toEqual([`ERROR ${changedText(file)}`]);
});

test('what a save wrote is what the next save compares with', async () => {
  const m = await loadFrom(goldenFiles());
  await addAdmin(m);
  expect(await m.store.saveConfigFile()).toBe(true);
  m.projects.moveProject(0, 'Asia');
  expect(await m.store.saveConfigFile()).toBe(true);
  expect(JSON.parse(m.disk.get(DATA)).projects[0].path).toBe('Asia');
  m.disk.set(DATA, golden('data.json'));
  m.admin.admins.update((list) => [...list, 'dave']);
  expect(await m.store.saveConfigFile()).toBe(false);
  expect(JSON.parse(m.disk.get(CONFIG)).admins).toEqual(['alice', 'Bob', 'carol']);
  expect(toasts(m)).toEqual([`ERROR ${changedText(DATA)}`]);
});

test('a legacy single file split by another NEX is not split again over its files', async () => {
  const legacy = JSON.stringify({
    ...JSON.parse(golden('config.json')),
    ...JSON.parse(golden('data.json')),
    version: '1.0',
  });
  const m = await loadFrom({ files: { [CONFIG]: legacy }, ...GOLDEN_DISK });
  m.disk.set(DATA, golden('data.json'));
  m.disk.set(CONFIG, golden('config.json'));
  await addAdmin(m);
  expect(await m.store.saveConfigFile()).toBe(false);
  expect(writes(m)).toEqual([]);
  expect(toasts(m)).toEqual([`ERROR ${changedText(CONFIG)}`]);
});

// The request re-reads config.json and keeps what it holds, but must not write over a change made
// between that read and its write.
test('a request for admin rights refuses when config.json changes between its read and its write', async () => {
  const other = golden('config.json').replace('"image": 0', '"image": 40');
  let asking = false;
  const afterRead = (path, disk) => asking && path === CONFIG && disk.set(CONFIG, other);
  const m = await loadFrom({ ...goldenFiles(), afterRead }, { get_username: 'carol' });
  asking = true;
  expect(await m.admin.askAdmin()).toBe(false);
  expect(m.disk.get(CONFIG)).toBe(other);
  expect(get(m.admin.admins)).toEqual(['alice', 'Bob']);
  expect(toasts(m)).toEqual([`ERROR ${changedText(CONFIG)}`]);
});

test('after a request that kept another NEX changes, the page cannot save its older copy over them', async () => {
  const m = await loadFrom(goldenFiles(), { get_username: 'carol' });
  const other = golden('config.json').replace('"image": 0', '"image": 40');
  m.disk.set(CONFIG, other);
  expect(await m.admin.askAdmin()).toBe(true);
  expect(JSON.parse(m.disk.get(CONFIG)).layers_options.clusterSize.image).toBe(40);
  m.projects.moveProject(0, 'Asia');
  expect(await m.store.saveConfigFile()).toBe(false);
  expect(JSON.parse(m.disk.get(CONFIG)).layers_options.clusterSize.image).toBe(40);
  expect(toasts(m).at(-1)).toBe(`ERROR ${changedText(CONFIG)}`);
});

test('a request on the file this page loaded makes what it wrote the loaded state', async () => {
  const m = await loadFrom(goldenFiles(), { get_username: 'carol' });
  expect(await m.admin.askAdmin()).toBe(true);
  m.projects.moveProject(0, 'Asia');
  expect(await m.store.saveConfigFile()).toBe(true);
  expect(JSON.parse(m.disk.get(CONFIG)).admins).toEqual(['alice', 'Bob', 'carol']);
});
