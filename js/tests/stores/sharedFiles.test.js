// The load and save of config.json and data.json.
import { get } from 'svelte/store';
import { afterEach, expect, test, vi } from 'vitest';
import { CONFIG, DATA, fakeNative, golden, GOLDEN_DISK } from './fakeNative.js';
import { SLICE } from '../../src/stores/checkQueue.js';
import { freshStores, linesOf, logged, settle } from './fresh.js';
import { loadFrom, toasts } from './loadedPage.js';

afterEach(() => {
  document.body.replaceWith(document.createElement('body'));
});

const goldenFiles = { [CONFIG]: golden('config.json'), [DATA]: golden('data.json') };

test('a full pair loaded and saved unchanged comes back byte for byte, never dirty', async () => {
  const m = await loadFrom({ files: goldenFiles, ...GOLDEN_DISK });
  expect(m.ready()).toBe(1);
  expect(get(m.store.configDirty)).toBe(false);
  expect(await m.store.saveConfigFile()).toBe(true);
  expect(m.disk.get(CONFIG)).toBe(golden('config.json'));
  expect(m.disk.get(DATA)).toBe(golden('data.json'));
  expect(m.dirty.every((value) => value === false)).toBe(true);
  expect(toasts(m)).toEqual([]);
});

// The administrators' check crosses the bridge with data.json's read; isAdmin answers for the list
// the load takes, wherever that list comes from.
test.each([
  ['config.json names the user', { version: '2.5', admins: ['Alice'] }, { version: '1.2' }, [['Alice']], true],
  ['config.json names others', { version: '2.5', admins: ['bob'] }, { version: '1.2' }, [['bob']], false],
  ['only data.json names the user', { version: '2.5' }, { version: '1.2', admins: ['alice'] }, [['alice']], true],
  [
    'a legacy single file names the user',
    { version: '1.0', admins: ['alice'] },
    { admins: ['bob'] },
    [['alice']],
    true,
  ],
  ['a config.json without a version names the user', { admins: ['alice'] }, { version: '1.2' }, [['alice'], []], false],
])('%s: isAdmin is the check of the list loaded', async (_, config, data, checks, admin) => {
  const m = await loadFrom({ files: { [CONFIG]: JSON.stringify(config), [DATA]: JSON.stringify(data) } });
  expect(m.calls.filter(([cmd]) => cmd === 'check_admin').map(([, { adminsIds }]) => adminsIds)).toEqual(checks);
  expect(get(m.admin.admins)).toEqual(checks.at(-1));
  expect(get(m.admin.isAdmin)).toBe(admin);
});

test('the golden pair fills every store', async () => {
  const m = await loadFrom({ files: goldenFiles, ...GOLDEN_DISK });
  expect(get(m.admin.isAdmin)).toBe(true);
  expect(get(m.mapParam.mapParam).defaultAppForQuickLaunch).toBe('KV');
  expect(get(m.applications.applications).map(({ id, visible }) => `${id}:${visible}`)).toEqual([
    'KV:true',
    'OL:false',
    'FX:false',
    'KVM:true',
  ]);
  expect(get(m.applications.executables).map(({ version, available }) => `${version}:${available}`)).toEqual([
    '4.2.1.0:true',
    '3.2.0.1:true',
    '1.0.3:true',
  ]);
  expect(get(m.projects.currentView)).toBe('Sites');
  expect(get(m.projects.projects).map(({ name, openable, lastOpened }) => [name, openable, typeof lastOpened])).toEqual(
    [
      ['Lyon depot', true, 'number'],
      ['Tokyo tower', true, 'undefined'],
      ['Loose', false, 'undefined'],
    ],
  );
  expect(get(m.categories.categories)).toEqual(
    expect.arrayContaining(['Europe', 'Europe/France', 'Europe/France/Lyon', 'Europe/Spain', 'Asia']),
  );
  expect(get(m.popup.popup)).toEqual({ diskpath: '<POPUP>\\welcome.png', path: '/pkg/POPUP\\welcome.png' });
  expect(get(m.layers.mapLayers)[0]).toMatchObject({ name: 'Site plan', path: '/pkg/LAYERS\\plan.png', id: 0 });
  expect(get(m.mapType.mapDisplayed)).toBe('image');
  expect(get(m.mapType.layersOptions).projectsIcon).toBe('<ICONS>\\marker.png');
});

test('without files: two warnings, default stores, stores-ready, and the first save writes both', async () => {
  const m = await loadFrom({});
  expect(linesOf(m.consoleSpies.WRN)).toEqual([
    "Config file doesn't exist, it will be generated on save",
    "Data file doesn't exist, it will be generated on save",
  ]);
  expect(logged(m.calls)).toEqual([]);
  expect(m.ready()).toBe(1);
  expect(get(m.store.configDirty)).toBe(false);
  expect(get(m.applications.applications).map(({ id }) => id)).toEqual(['KV', 'OL', 'FX', 'KVM']);
  expect(get(m.mapType.mapDisplayed)).toBe('geographic');
  expect(get(m.projects.projects)).toEqual([]);
  expect(await m.store.saveConfigFile()).toBe(true);
  expect(JSON.parse(m.disk.get(CONFIG))).toMatchObject({ version: '2.5', layers: [], admins: [] });
  expect(JSON.parse(m.disk.get(DATA))).toEqual({ version: '1.2', executables: [], projects: [], categories: [] });
});

const legacyFile = JSON.stringify({
  version: '1.0',
  admins: ['alice'],
  executables: [{ app_id: 'KV', name: '', diskpath: 'C:\\K\\Korvel.exe', in_production: true }],
  projects: [{ name: 'P', diskpath: 'C:\\P', path: 'A/B', attributes: {}, positions: [], favorite: false }],
  categories: ['A/B'],
});

test('a legacy single file: data.json beside it is ignored and the save splits it, data.json first', async () => {
  const stale = JSON.stringify({ version: '1.2', executables: [], projects: [{ name: 'stale' }], categories: [] });
  const m = await loadFrom({
    files: { [CONFIG]: legacyFile, [DATA]: stale },
    metadata: { 'C:\\K\\Korvel.exe': ['Korvel', '4.0.0'] },
  });
  expect(get(m.projects.projects).map(({ name }) => name)).toEqual(['P']);
  expect(m.calls.filter(([cmd]) => cmd === 'read_file').map(([, { filePath }]) => filePath)).toEqual([CONFIG]);
  expect(await m.store.saveConfigFile()).toBe(true);
  const writes = m.calls.filter(([cmd]) => cmd === 'write_file').map(([, { filePath }]) => filePath);
  expect(writes).toEqual([DATA, CONFIG]);
  const config = JSON.parse(m.disk.get(CONFIG));
  const data = JSON.parse(m.disk.get(DATA));
  expect(Object.keys(config)).toEqual([
    'version',
    'admins',
    'map_parameters',
    'applications',
    'layers',
    'layers_options',
    'views',
    'views_options',
    'popup',
  ]);
  expect(config.version).toBe('2.5');
  expect(data).toMatchObject({ version: '1.2', projects: [{ name: 'P', path: 'A/B' }], categories: ['A/B'] });
  expect(data.executables).toHaveLength(1);
});

test('a legacy split whose data.json fails leaves the single file as it was, dirty, with a toast', async () => {
  const m = await loadFrom({
    files: { [CONFIG]: legacyFile },
    unwritable: [DATA],
    metadata: { 'C:\\K\\Korvel.exe': ['Korvel', '4.0.0'] },
  });
  m.admin.admins.update((list) => [...list, 'carol']);
  expect(await m.store.saveConfigFile()).toBe(false);
  expect(m.disk.get(CONFIG)).toBe(legacyFile);
  expect(get(m.store.configDirty)).toBe(true);
  expect(toasts(m)).toEqual([`ERROR The shared file ${DATA} could not be saved`]);
});

test.each([
  ['config.json unwritable: data.json untouched', [CONFIG], { config: false, data: false }],
  ['data.json failing after config.json', [DATA], { config: true, data: false }],
])('a failed save stays dirty and names the file: %s', async (_, unwritable, written) => {
  const m = await loadFrom({ files: { ...goldenFiles }, unwritable, ...GOLDEN_DISK });
  m.admin.admins.update((list) => [...list, 'carol']);
  m.projects.moveProject(0, 'Asia');
  await settle();
  expect(get(m.store.configDirty)).toBe(true);
  expect(await m.store.saveConfigFile()).toBe(false);
  expect(m.disk.get(CONFIG) !== golden('config.json')).toBe(written.config);
  expect(m.disk.get(DATA)).toBe(golden('data.json'));
  expect(get(m.store.configDirty)).toBe(true);
  expect(toasts(m)).toEqual([`ERROR The shared file ${unwritable[0]} could not be saved`]);
  expect(m.calls.filter(([cmd]) => cmd === 'write_file')).toHaveLength(written.config ? 2 : 1);
});

test('a save after a failed one writes what is still unsaved, then is clean', async () => {
  const unwritable = [DATA];
  const m = await loadFrom({ files: { ...goldenFiles }, unwritable, ...GOLDEN_DISK });
  m.projects.moveProject(0, 'Asia');
  await m.store.saveConfigFile();
  unwritable.length = 0;
  expect(await m.store.saveConfigFile()).toBe(true);
  expect(JSON.parse(m.disk.get(DATA)).projects[0].path).toBe('Asia');
  expect(get(m.store.configDirty)).toBe(false);
});

const withConfig = (text) => ({ files: { [CONFIG]: text, [DATA]: golden('data.json') }, ...GOLDEN_DISK });
const goldenConfig = () => JSON.parse(golden('config.json'));

test.each([
  ['truncated JSON', withConfig(golden('config.json').slice(0, 200)), CONFIG],
  ['no version', withConfig(JSON.stringify({ ...goldenConfig(), version: undefined })), CONFIG],
  ['a numeric version', withConfig(JSON.stringify({ ...goldenConfig(), version: 2.5 })), CONFIG],
  ['not an object', withConfig('[1, 2]'), CONFIG],
  ['an unreadable data.json', { files: goldenFiles, unreadable: [DATA], ...GOLDEN_DISK }, DATA],
  [
    'a truncated data.json',
    { files: { [CONFIG]: golden('config.json'), [DATA]: '{"version": "1.2", "proj' }, ...GOLDEN_DISK },
    DATA,
  ],
])('a shared file that cannot be taken (%s) shows an error and is never written over', async (_, disk, file) => {
  const m = await loadFrom(disk);
  const before = new Map(m.disk);
  expect(toasts(m)[0]).toMatch(
    new RegExp(`^ERROR The shared file ${file} could not be loaded \\(.+\\); saving is disabled`),
  );
  expect(m.ready()).toBe(1);
  expect(await m.store.saveConfigFile()).toBe(false);
  expect(m.calls.some(([cmd]) => cmd === 'write_file')).toBe(false);
  expect(m.disk).toEqual(before);
  expect(toasts(m).at(-1)).toBe(`ERROR Nothing was saved: the shared file ${file} could not be loaded`);
});

test('a layer without minimalZoom and an old empty-object layers list load; the save fills the defaults', async () => {
  const config = goldenConfig();
  delete config.layers[0].minimalZoom;
  const m = await loadFrom(withConfig(JSON.stringify(config)));
  expect(m.ready()).toBe(1);
  await m.store.saveConfigFile();
  expect(JSON.parse(m.disk.get(CONFIG)).layers[0].minimalZoom).toBe(-1);

  const noLayers = await loadFrom(withConfig(JSON.stringify({ ...goldenConfig(), layers: {} })));
  expect(noLayers.ready()).toBe(1);
  expect(get(noLayers.layers.mapLayers)).toEqual([]);
});

test('editing and restoring a value returns the flag to clean', async () => {
  const m = await loadFrom({ files: goldenFiles, ...GOLDEN_DISK });
  const toggle = () =>
    m.applications.executables.update((list) => {
      list[1].in_production = !list[1].in_production;
      return list;
    });
  toggle();
  expect(get(m.store.configDirty)).toBe(true);
  toggle();
  expect(get(m.store.configDirty)).toBe(false);
});

// A project record changed and changed back by each kind of writer; some change it in place.
const inPlace = (m, change) =>
  m.projects.getProjectStore(0).update((record) => {
    change(record);
    return record;
  });
const attributeActions = () => import('../../src/settings/projects/attributeActions.js');
test.each([
  [
    'an attribute renamed in every project, in place',
    (m) => m.projects.updateAttributeFromProjectsAndViews('floor', 'level'),
    (m) => m.projects.updateAttributeFromProjectsAndViews('level', 'floor'),
  ],
  [
    'an attribute added to every project, in place',
    async () => (await attributeActions()).addAttributeToProjects('room'),
    (m) => m.projects.deleteAttributeFromProjectsAndViews('room'),
  ],
  [
    'a value written into the record itself',
    (m) => inPlace(m, (record) => record.positions.push({ type: 'image', coordinates: [1, 2] })),
    (m) => inPlace(m, (record) => record.positions.pop()),
  ],
  [
    'a project dropped into another category',
    (m) => m.projects.moveProject(0, 'Asia'),
    (m) => m.projects.moveProject(0, 'Europe/France/Lyon'),
  ],
  [
    'a new record from the editor',
    (m) => m.projects.getProjectStore(0).update((record) => ({ ...record, name: 'Lyon 2' })),
    (m) => m.projects.getProjectStore(0).update((record) => ({ ...record, name: 'Lyon depot' })),
  ],
])(
  '%s makes the data dirty through a check of the project, clean once undone, clean once saved',
  async (_, change, undo) => {
    const m = await loadFrom({ files: { ...goldenFiles }, ...GOLDEN_DISK });
    await change(m);
    await settle();
    expect(get(m.store.configDirty)).toBe(true);
    await m.projects.getProjectStore(0).check();
    await settle();
    expect(get(m.store.configDirty)).toBe(true);
    await undo(m);
    await settle();
    expect(get(m.store.configDirty)).toBe(false);

    await change(m);
    expect(await m.store.saveConfigFile()).toBe(true);
    expect(get(m.store.configDirty)).toBe(false);
    const saved = m.disk.get(DATA);
    await undo(m);
    await settle();
    expect(get(m.store.configDirty)).toBe(true);
    expect(await m.store.saveConfigFile()).toBe(true);
    expect(m.disk.get(DATA)).toBe(golden('data.json'));
    expect(saved).not.toBe(golden('data.json'));
  },
);

test('an import is dirty until saved; importing what was saved again is not', async () => {
  const m = await loadFrom({ files: { ...goldenFiles }, ...GOLDEN_DISK });
  const imports = await import('../../src/settings/import/import.js');
  const kept = JSON.parse(golden('data.json')).projects.slice(0, 2);
  await imports.validateCSV(structuredClone(kept));
  await settle();
  expect(get(m.store.configDirty)).toBe(true);
  expect(await m.store.saveConfigFile()).toBe(true);
  expect(get(m.store.configDirty)).toBe(false);
  expect(JSON.parse(m.disk.get(DATA)).projects).toEqual(kept);
  await imports.validateCSV(structuredClone(kept));
  await settle();
  expect(get(m.store.configDirty)).toBe(false);
});

test.each([
  ['ends with a separator', '/elsewhere/', ['/elsewhere/config.json', '/elsewhere/data.json']],
  ['without the separator', '/elsewhere', ['/elsewhereconfig.json', '/elsewheredata.json']],
  ['the click event of the Save button', new Event('click'), [CONFIG, DATA]],
])('saving into a folder that %s', async (_, folder, paths) => {
  const m = await loadFrom({});
  await m.store.saveConfigFile(folder);
  expect(m.calls.filter(([cmd]) => cmd === 'write_file').map(([, { filePath }]) => filePath)).toEqual(paths);
});

test('a project folder under a root is saved with its root after the load; any other folder as stored', async () => {
  const folders = ['<PROJECTS>\\Lyon', '/pkg/PROJETS/Tokyo', '\\\\server\\share\\Loose', 'D:\\Sites\\Nice'];
  const data = { version: '1.2', projects: folders.map((diskpath, at) => ({ name: `P${at}`, diskpath })) };
  const native = fakeNative({ files: { [CONFIG]: JSON.stringify({ version: '2.5' }), [DATA]: JSON.stringify(data) } });
  const asked = [];
  // The host's answers: a folder under the projects root gets its placeholder, a share the host's form.
  native.answers.compute_root_path = ({ path }) => {
    asked.push(path);
    return path.startsWith('/pkg/PROJETS/') ? `<PROJECTS>\\${path.slice(13)}` : path.replaceAll('\\', '/');
  };
  const m = await freshStores(native.answers);
  await m.store.initAllStores();
  await settle();
  expect(asked).toEqual(folders.slice(1));
  expect(await m.store.saveConfigFile()).toBe(true);
  expect(JSON.parse(native.disk.get(DATA)).projects.map(({ diskpath }) => diskpath)).toEqual([
    '<PROJECTS>\\Lyon',
    '<PROJECTS>\\Tokyo',
    '\\\\server\\share\\Loose',
    'D:\\Sites\\Nice',
  ]);
});

// The checks wait for the first screen with the projects, whose frames their answers would hold;
// then a slice of them is in flight, twice as many each frame.
test("the load's projects are checked once the first screen is drawn, a slice first; later ones at once", async () => {
  const names = Array.from({ length: SLICE + 2 }, (_, i) => `P${i}`);
  const data = { version: '1.2', projects: names.map((name) => ({ name, diskpath: `<PROJECTS>\\${name}` })) };
  const native = fakeNative({ files: { [CONFIG]: JSON.stringify({ version: '2.5' }), [DATA]: JSON.stringify(data) } });
  const waiting = [];
  native.answers.find_project_file = () => new Promise((resolve) => waiting.push(resolve));
  const m = await freshStores(native.answers);
  const checked = () => m.calls.filter(([cmd]) => cmd === 'find_project_file').map(([, args]) => args.projectPath);
  let atReady;
  document.body.addEventListener('stores-ready', () => (atReady = checked()), { once: true });
  await m.store.initAllStores();
  expect(atReady).toEqual([]);
  expect(get(m.projects.projects).every((record) => record.checking)).toBe(true);
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  expect(checked()).toEqual(names.slice(0, SLICE).map((name) => `<PROJECTS>\\${name}`));
  await settle();
  expect(checked()).toEqual(names.map((name) => `<PROJECTS>\\${name}`));

  waiting.splice(0).forEach((resolve) => resolve(null));
  await settle();
  m.projects.addProject({ name: 'Tokyo', diskpath: '<PROJECTS>\\Tokyo' });
  expect(checked()).toContain('<PROJECTS>\\Tokyo');
});

// Each project shows its own answer at once; the live list, whose every announcement looks at
// all projects, hears of the answers once, when the last is in.
test("the load's check answers show on each project at once and reach the live list once", async () => {
  const data = {
    version: '1.2',
    projects: ['Lyon', 'Nice', 'Oslo'].map((name) => ({ name, diskpath: `<PROJECTS>\\${name}` })),
  };
  const native = fakeNative({ files: { [CONFIG]: JSON.stringify({ version: '2.5' }), [DATA]: JSON.stringify(data) } });
  const waiting = [];
  native.answers.find_project_file = () => new Promise((resolve) => waiting.push(resolve));
  const m = await freshStores(native.answers);
  await m.store.initAllStores();
  await settle();
  const announced = [];
  const unsubscribe = m.projects.projects.subscribe((list) => announced.push(list.map((record) => record.checking)));
  waiting.splice(0, 2).forEach((resolve) => resolve(null));
  await settle();
  expect([0, 1, 2].map((id) => get(m.projects.getProjectStore(id)).checking)).toEqual([false, false, true]);
  expect(announced).toEqual([[true, true, true]]);
  waiting.splice(0).forEach((resolve) => resolve(null));
  await settle();
  unsubscribe();
  expect(announced).toEqual([
    [true, true, true],
    [false, false, false],
  ]);
});

test("the load's projects are checked even when the window draws no frame (not shown)", async () => {
  const data = { version: '1.2', projects: [{ name: 'Lyon', diskpath: '<PROJECTS>\\Lyon' }] };
  const native = fakeNative({ files: { [CONFIG]: JSON.stringify({ version: '2.5' }), [DATA]: JSON.stringify(data) } });
  const m = await freshStores(native.answers);
  const checked = () => m.calls.filter(([cmd]) => cmd === 'find_project_file');
  vi.stubGlobal('requestAnimationFrame', () => 0);
  try {
    await m.store.initAllStores();
    await new Promise((resolve) => setTimeout(resolve, 700));
    expect(checked()).toHaveLength(1);
  } finally {
    vi.unstubAllGlobals();
  }
});

// Thousands of checks just started (an import's) would put the save's writes behind their answers.
test('a check that comes during a save waits for the save to be written', async () => {
  const native = fakeNative({
    files: { [CONFIG]: JSON.stringify({ version: '2.5' }), [DATA]: JSON.stringify({ version: '1.2' }) },
  });
  const write = native.answers.write_file;
  const writes = [];
  native.answers.write_file = (args) => new Promise((resolve) => writes.push(() => resolve(write(args))));
  const m = await freshStores(native.answers);
  const checked = () => m.calls.filter(([cmd]) => cmd === 'find_project_file');
  await m.store.initAllStores();
  await settle();
  const saving = m.store.saveConfigFile();
  await vi.waitFor(() => expect(writes).toHaveLength(1));
  m.projects.addProject({ name: 'Tokyo', diskpath: '<PROJECTS>\\Tokyo' });
  await new Promise((resolve) => setTimeout(resolve));
  expect(checked()).toEqual([]);
  writes.shift()();
  await vi.waitFor(() => expect(writes).toHaveLength(1));
  writes.shift()();
  expect(await saving).toBe(true);
  await vi.waitFor(() => expect(checked()).toHaveLength(1));
});
