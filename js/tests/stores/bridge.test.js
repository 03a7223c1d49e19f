// The golden pair through the real dispatcher and real files.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { get } from 'svelte/store';
import { afterEach, expect, test } from 'vitest';
import { BRIDGE, startBridge } from '../support/bridge.js';
import { golden } from './fakeNative.js';
import { freshStores, settle } from './fresh.js';

let root;
let bridge;

afterEach(async () => {
  if (bridge) expect(bridge.faults).toEqual([]);
  await bridge?.close();
  if (root) rmSync(root, { recursive: true, force: true });
});

function put(path, content = '') {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, content);
}

// A package holding the golden pair and the files it names (the executables as plain files).
function goldenPackage() {
  root = mkdtempSync(join(tmpdir(), 'nex-stores-'));
  const publicDir = join(root, 'NEX', 'app', 'public');
  put(join(publicDir, 'config', 'config.json'), golden('config.json'));
  put(join(publicDir, 'config', 'data.json'), golden('data.json'));
  put(join(publicDir, 'icons', 'marker.png'), 'png');
  for (const exe of [
    'KORVEL/4.2.1/Korvel.exe',
    'OSTREL/3.2.0.1/Ostrel.exe',
    'KORVEL_MANAGER/1.0.3/KorvelManager.exe',
  ]) {
    put(join(root, 'LOGICIELS', exe), 'MZ');
  }
  put(
    join(root, 'PROJETS', 'Lyon', 'Korvel.kvp'),
    '<?xml version="1.0"?><KorvelProject><name>Lyon</name></KorvelProject>',
  );
  put(
    join(root, 'AppData', 'Korvel', 'lyon.kvuser'),
    `<KorvelUser><ProjectLastOpenDate>2025-03-14T09:30:00</ProjectLastOpenDate><lastProjectPath>${join(root, 'PROJETS', 'Lyon')}</lastProjectPath></KorvelUser>`,
  );
  return publicDir;
}

test.skipIf(!BRIDGE)('the golden pair loads through the dispatcher and saves back byte for byte', async () => {
  const publicDir = goldenPackage();
  bridge = startBridge(root);
  const m = await freshStores({}, bridge);
  const dirty = [];
  m.store.configDirty.subscribe((value) => dirty.push(value));
  let ready = false;
  document.body.addEventListener('stores-ready', () => (ready = true));

  await m.store.initAllStores();
  await settle(40);
  expect(ready).toBe(true);
  expect(get(m.projects.projects).map(({ name, checking, openable }) => `${name}:${checking}:${openable}`)).toEqual([
    'Lyon depot:false:true',
    'Tokyo tower:false:false',
    'Loose:false:false',
  ]);
  expect(get(m.projects.PROJECTS[0])).toMatchObject({
    file_type: { id: 'KVP' },
    lastOpened: new Date(2025, 2, 14, 9, 30).getTime(),
  });
  expect(get(m.applications.executables).every(({ available }) => available === true)).toBe(true);
  expect(get(m.mapType.layersOptions).projectsIcon).toBe('<ICONS>\\marker.png');

  expect(await m.store.saveConfigFile()).toBe(true);
  expect(readFileSync(join(publicDir, 'config', 'config.json'), 'utf8')).toBe(golden('config.json'));
  expect(readFileSync(join(publicDir, 'config', 'data.json'), 'utf8')).toBe(golden('data.json'));
  expect(dirty.every((value) => value === false)).toBe(true);

  m.projects.moveProject(2, 'Europe/Spain');
  await settle();
  expect(get(m.store.configDirty)).toBe(true);
  expect(await m.store.saveConfigFile()).toBe(true);
  const saved = JSON.parse(readFileSync(join(publicDir, 'config', 'data.json'), 'utf8'));
  expect(saved.projects[2].path).toBe('Europe/Spain');
  expect(get(m.store.configDirty)).toBe(false);
});

// The names of the projects the stores hold.
const projectNames = (m) => get(m.projects.projects).map(({ name }) => name);
const toasts = (m) => get(m.notifications.notifications).map(({ type, message }) => `${type} ${message}`);

test.skipIf(!BRIDGE)(
  'a data file that is not UTF-8 is loaded through windows-1252 with a warning naming it, and its letters survive a save',
  async () => {
    const publicDir = goldenPackage();
    const dataFile = join(publicDir, 'config', 'data.json');
    // UTF-8 accented letters, and one stray byte as a windows-1252 editor writes é.
    const text = golden('data.json').replace('Lyon depot', 'Lyon dépôt').replace('Tokyo tower', 'Tokyo caf\u{E9}');
    const [before, after] = text.split('caf\u{E9}');
    writeFileSync(dataFile, Buffer.concat([Buffer.from(`${before}caf`), Buffer.from([0xe9]), Buffer.from(after)]));
    bridge = startBridge(root);
    const m = await freshStores({}, bridge);
    await m.store.initAllStores();
    await settle(40);
    const warning = `WARN The shared file ${m.store.DATA_PATH} was not UTF-8 and was read as windows-1252`;
    expect(toasts(m).filter((toast) => toast.startsWith(warning))).toHaveLength(1);
    expect(toasts(m).filter((toast) => toast.includes(m.store.CONFIG_PATH))).toEqual([]);
    // Every byte as windows-1252, as the file is read.
    const shown = projectNames(m);
    expect(shown.slice(0, 2)).toEqual(['Lyon d\u00c3\u00a9p\u00c3\u00b4t', 'Tokyo caf\u00e9']);

    expect(await m.store.saveConfigFile()).toBe(true);
    const saved = readFileSync(dataFile);
    expect(saved.equals(Buffer.from(saved.toString('utf8'), 'utf8'))).toBe(true);

    const again = await freshStores({}, bridge);
    await again.store.initAllStores();
    await settle(40);
    expect(projectNames(again)).toEqual(shown);
    expect(toasts(again).filter((toast) => toast.startsWith('WARN'))).toEqual([]);
  },
);
