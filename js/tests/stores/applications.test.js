// Applications and executables: recognition, versions, scans, defaults, progress, migration.
import { get } from 'svelte/store';
import { beforeEach, expect, test } from 'vitest';
import { fakeNative } from './fakeNative.js';
import { freshStores, logged, settle } from './fresh.js';

let m;
let a;

async function setUp(disk = {}) {
  m = await freshStores(fakeNative(disk).answers);
  a = m.applications;
  a.applications.set(a.defaultApps());
}

beforeEach(() => setUp());

test.each([
  ['KORVEL followed by KV: the legacy entry goes', [{ id: 'KORVEL' }, { id: 'KV' }], ['KV']],
  ['KV followed by KORVEL: the legacy entry goes', [{ id: 'KV' }, { id: 'KOR_VEL' }], ['KV']],
  ['a lone OSTREL with its name', [{ id: 'OSTREL', name: 'Mine' }], ['OL']],
  ['legacy names of the others', [{ id: 'KORVEL_MANAGER' }, { id: 'FARNEX' }], ['KVM', 'FX']],
  ['unknown ids collapse into one without id', [{ id: 'X' }, { id: 'Y' }, { id: 'FX' }], [null, 'FX']],
])('migrateApplicationIds: %s', (_, list, ids) => {
  expect(m.store.migrateApplicationIds(list).map(({ id }) => id)).toEqual(ids);
});

test('a lone OSTREL entry keeps its name and the missing defaults follow it', async () => {
  const native = fakeNative({
    files: {
      '/pkg/public/config/config.json': JSON.stringify({
        version: '2.5',
        applications: [{ id: 'OSTREL', name: 'Mine', default_version: '' }],
      }),
    },
  });
  m = await freshStores(native.answers);
  await m.store.initAllStores();
  expect(get(m.applications.applications).map(({ id, name }) => `${id} ${name}`)).toEqual([
    'OL Mine',
    'KV Korvel',
    'FX Farnex',
    'KVM Korvel Manager',
  ]);
});

test.each([
  ['a product name in the table, any case', 'C:\\x\\whatever.exe', 'Korvel 64bits', 'KV'],
  ['the manager by product name', 'C:\\x\\a.exe', 'Korvel_Manager', 'KVM'],
  ['a product name not in the table, whatever the file', 'C:\\x\\OSTREL.exe', 'Something', undefined],
  ['no product name: OSTREL stem in any case', 'C:\\x\\ostrel_64.exe', undefined, 'OL'],
  ['no product name: FARNEX by its prefix', 'C:\\x\\Farnex2.exe', undefined, 'FX'],
  ['no product name: the longest prefix first', 'C:\\x\\KORVEL_MANAGER_1.exe', undefined, 'KVM'],
  ['no product name: KORVEL', 'C:\\x\\korvel.exe', undefined, 'KV'],
  ['no product name and no known prefix', 'C:\\x\\tool.exe', undefined, undefined],
])('getAppFromExe: %s', async (_, path, productName, id) => {
  await setUp({ metadata: { [path]: [productName ?? null, '1.0.0'] } });
  expect((await a.getAppFromExe(path))?.id).toBe(id);
});

test.each([
  ['four groups', '1.8.6.9', '', '1.8.6.9'],
  ['between spaces, trimmed', 'v 2.4.0 ', '', '2.4.0'],
  ['a hyphen after it is kept', '2.4.0-beta', '', '2.4.0-'],
  ['brackets are kept', '(3.2.0.1)', '', '(3.2.0.1)'],
  ['v1.8 does not match: the diskpath gives it', 'v1.8', 'C:\\K\\2025-02-20_v1.8.6.9\\k.exe', '1.8.6.9'],
  ['nothing anywhere: left as it was', 'none', 'C:\\K\\k.exe', 'old'],
])('normalizeVersion: %s', (_, productVersion, diskpath, version) => {
  expect(a.normalizeVersion({ diskpath, version: 'old' }, productVersion).version).toBe(version);
});

test("normalizeVersion without a product version reads the record's own version", () => {
  expect(a.normalizeVersion({ diskpath: '', version: 'build 5.1.2 final' }).version).toBe('5.1.2');
});

const exec = (app_id, diskpath, extra = {}) => ({
  app_id,
  name: '',
  diskpath,
  in_production: true,
  available: true,
  ...extra,
});

test.each([
  ['none offered: cleared', [exec('OL', 'a', { in_production: false }), exec('OL', 'b', { available: undefined })], ''],
  [
    'one offered: it becomes the default',
    [exec('OL', 'a'), exec('OL', 'b', { in_production: false }), exec('KV', 'c')],
    'a',
  ],
  ['two offered: kept as it was', [exec('OL', 'a'), exec('OL', 'b')], 'previous'],
])('recomputeDefaultVersion: %s', (_, execs, defaultVersion) => {
  a.applications.update((apps) => apps.map((app) => ({ ...app, default_version: 'previous' })));
  a.executables.set(execs);
  a.recomputeDefaultVersion('OL');
  expect(a.getApp('OL').default_version).toBe(defaultVersion);
  expect(a.getApp('KV').default_version).toBe('previous');
  a.recomputeDefaultVersion();
  expect(a.getApp('KV').default_version).toBe(execs.some((e) => e.app_id === 'KV') ? 'c' : '');
});

test("isDefaultExec compares the application's default with the diskpath", () => {
  a.applications.update((apps) => apps.map((app) => ({ ...app, default_version: app.id === 'KV' ? 'k' : '' })));
  expect([a.isDefaultExec(exec('KV', 'k')), a.isDefaultExec(exec('KV', 'x')), a.isDefaultExec(exec('ZZ', ''))]).toEqual(
    [true, false, false],
  );
});

test('progress events 10, 55, 100 for one version: one entry at 10, then 55, then none', async () => {
  await a.listenNetworkLaunchProgress();
  a.executables.set([exec('KV', 'k', { version: '4.2.1' }), exec('OL', 'o', { version: '3.0.0' })]);
  const seen = [];
  a.networkLaunchProgress.subscribe((list) =>
    seen.push(list.map(({ exec: e, progress }) => `${e.diskpath}:${progress}`)),
  );
  for (const progress of [10, 55, 100])
    m.shell.fireNativeEvent('network_launch_progress', { exec_version: '4.2.1', progress });
  m.shell.fireNativeEvent('network_launch_progress', { exec_version: '9.9.9', progress: 20 });
  expect(seen).toEqual([[], ['k:10'], ['k:55'], []]);
});

test('a folder scan takes lower-case .exe files, and goes deeper only where a level gave nothing', async () => {
  const metadata = {
    'L\\KORVEL\\Korvel.exe': ['Korvel', '4.2.1.0'],
    'L\\KORVEL\\old\\Korvel.exe': ['Korvel', '4.0.0.0'],
    'L\\OSTREL\\tool.exe': ['Unknown', '1.0.0'],
    'L\\OSTREL\\3.2\\Ostrel.exe': ['Ostrel', '3.2.0.1'],
    'L\\FARNEX\\FARNEX.EXE': ['Farnex', '1.0.0'],
  };
  const tree = {
    KORVEL: { 'Korvel.exe': null, old: { 'Korvel.exe': null } },
    OSTREL: { 'tool.exe': null, 3.2: { 'Ostrel.exe': null } },
    FARNEX: { 'FARNEX.EXE': null },
  };
  const listed = [];
  await setUp({ metadata, exists: ['L'], tree, listed });
  a.executables.set([exec('OL', 'L\\OSTREL\\3.2\\Ostrel.exe', { name: 'Mine' })]);
  const found = await a.getExecsFromPackage('L');
  expect(found).toEqual([
    { app_id: 'KV', version: '4.2.1.0', diskpath: 'L\\KORVEL\\Korvel.exe', name: '', existant: false },
    { app_id: 'OL', version: '3.2.0.1', diskpath: 'L\\OSTREL\\3.2\\Ostrel.exe', name: 'Mine', existant: true },
  ]);
  // One listing of the whole tree: the shell never enters a folder twice, so links cannot loop.
  expect(listed).toEqual([['L', true]]);
});

test('a folder that does not exist is reported and gives nothing', async () => {
  expect(await a.getExecsFromPackage()).toEqual([]);
  expect(logged(m.calls)).toEqual(["ERROR Path '<EXECUTABLES>' does not exist"]);
});

test('makeExecCandidate needs a product name and a version', async () => {
  await setUp({ metadata: { 'C:\\k.exe': ['Korvel', ''], 'C:\\ostrel.exe': [null, null] } });
  expect(await a.makeExecCandidate('C:\\k.exe')).toBeUndefined();
  expect(await a.makeExecCandidate('C:\\ostrel.exe')).toBeUndefined();
});

test('addExecutable appends once both answers are in', async () => {
  await setUp({ exists: ['C:\\k.exe'] });
  expect(a.addExecutable(undefined)).toBe(false);
  expect(a.addExecutable({ app_id: 'KV', diskpath: 'C:\\k.exe', in_production: false })).toBe(true);
  expect(get(a.executables)).toEqual([]);
  await settle();
  expect(get(a.executables)).toEqual([{ app_id: 'KV', diskpath: 'C:\\k.exe', in_production: false, available: true }]);
});

const launcher = 'N\\KorvelNet\\launcher.exe';

test.each([
  [
    'no Korvel beside it: removed as corrupted',
    { 'N\\KorvelNet\\Ostrel.exe': ['Ostrel', '3.0.0'] },
    [],
    [
      'ERROR The following Korvel Network executable is corrupted : N\\KorvelNet\\launcher.exe it will be removed from the NEX',
    ],
  ],
  [
    'its Korvel already listed: removed',
    { 'N\\KorvelNet\\Korvel.exe': ['Korvel', '4.1.0'] },
    ['N\\KorvelNet\\Korvel.exe'],
    [
      'WARN Korvel Network executables are no longer supported in this version. The ones you have configured have been replaced with the Korvel executable',
    ],
  ],
  [
    'replaced by the first Korvel beside it',
    { 'N\\KorvelNet\\Farnex.exe': ['Farnex', '1.0.0'], 'N\\KorvelNet\\Korvel.exe': ['Korvel', '4.1.0'] },
    ['N\\KorvelNet\\Korvel.exe'],
    [
      'WARN Korvel Network executables are no longer supported in this version. The ones you have configured have been replaced with the Korvel executable',
    ],
  ],
])('the old network launcher at load: %s', async (name, beside, diskpaths, messages) => {
  const execs = [exec('KV', launcher, { in_production: true })];
  if (name.startsWith('its Korvel')) execs.push(exec('KV', 'N\\KorvelNet\\Korvel.exe'));
  const tree = {
    'launcher.exe': null,
    ...Object.fromEntries(Object.keys(beside).map((path) => [path.split('\\').at(-1), null])),
  };
  const files = {
    '/pkg/public/config/config.json': JSON.stringify({ version: '2.5' }),
    '/pkg/public/config/data.json': JSON.stringify({ version: '1.2', executables: execs }),
  };
  m = await freshStores(
    fakeNative({
      files,
      tree,
      exists: ['N\\KorvelNet'],
      metadata: { [launcher]: ['Korvel NetLauncher', '1.0.0'], ...beside },
    }).answers,
  );
  await m.store.initAllStores();
  await settle();
  expect(get(m.applications.executables).map(({ diskpath }) => diskpath)).toEqual(diskpaths);
  expect(logged(m.calls).filter((line) => line.includes('Korvel Network'))).toEqual(messages);
  const toasts = get(m.notifications.notifications).map(({ message }) => message);
  expect(toasts).toEqual(messages.map((line) => line.replace(/^\w+ /, '')));
});

test('an executable whose metadata cannot be read keeps its saved application, else it is reported', async () => {
  const execs = [
    exec('KVM', 'C:\\x\\korvel_manager.exe'),
    exec('', 'C:\\x\\tool.exe'),
    exec('KV', 'C:\\x\\renamed.exe'),
  ];
  const files = {
    '/pkg/public/config/config.json': JSON.stringify({ version: '2.5' }),
    '/pkg/public/config/data.json': JSON.stringify({ version: '1.2', executables: execs }),
  };
  m = await freshStores(fakeNative({ files, metadata: { 'C:\\x\\renamed.exe': ['Farnex', '2.0.0'] } }).answers);
  await m.store.initAllStores();
  await settle();
  expect(get(m.applications.executables).map(({ app_id }) => app_id)).toEqual(['KVM', '', 'FX']);
  expect(logged(m.calls).filter((line) => line.startsWith('ERROR'))).toEqual([
    'ERROR Could not determine app from executable : C:\\x\\tool.exe',
  ]);
});

test('a missing default executable is recomputed once every availability is known', async () => {
  const execs = [exec('OL', 'gone', { available: undefined }), exec('OL', 'here', { available: undefined })];
  const config = { version: '2.5', applications: [{ id: 'OL', name: 'Ostrel', default_version: 'gone' }] };
  const files = {
    '/pkg/public/config/config.json': JSON.stringify(config),
    '/pkg/public/config/data.json': JSON.stringify({ version: '1.2', executables: execs }),
  };
  m = await freshStores(fakeNative({ files, exists: ['here'] }).answers);
  await m.store.initAllStores();
  await settle();
  expect(m.applications.getApp('OL').default_version).toBe('here');
  expect(logged(m.calls)).toContain('WARN Following executable is not available : gone');
});

test('after the load every executable is found or not, also when its check fails', async () => {
  const execs = [exec('KV', 'here'), exec('KV', 'gone'), exec('KV', 'broken')];
  const files = {
    '/pkg/public/config/config.json': JSON.stringify({ version: '2.5' }),
    '/pkg/public/config/data.json': JSON.stringify({ version: '1.2', executables: execs }),
  };
  const native = fakeNative({ files, exists: ['here'] });
  const exists = native.answers.check_path_exist;
  native.answers.check_path_exist = (request) => {
    if (request.filePath === 'broken') throw 'Could not check the path';
    return exists(request);
  };
  m = await freshStores(native.answers);
  await m.store.initAllStores();
  await settle();
  expect(get(m.applications.executables).map(({ diskpath, available }) => [diskpath, available])).toEqual([
    ['here', true],
    ['gone', false],
    ['broken', false],
  ]);
  expect(logged(m.calls).filter((line) => line.startsWith('WARN Following'))).toEqual([
    'WARN Following executable is not available : gone',
    'WARN Following executable is not available : broken',
  ]);
});
