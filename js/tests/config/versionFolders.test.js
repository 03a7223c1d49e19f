import { beforeEach, expect, test } from 'vitest';
import {
  isPlainVersion,
  prepareVersionConfigFolder,
  prepareVersionConfigFolders,
} from '../../src/utils/versionFolders.js';
import { getExecConfig } from '../../src/settings/config/configSources.js';
import { connect, quietConsole } from '../support/index.js';
import { configDisk, PUBLIC } from './configDisk.js';

const OSTREL = `${PUBLIC}/execs_config/OSTREL`;
const ostrel = (version, fields = {}) => ({
  app_id: 'OL',
  version,
  diskpath: `/pkg/LOGICIELS/Ostrel/${version}/Ostrel.exe`,
  available: true,
  ...fields,
});

let disk;
let calls;
beforeEach(async () => {
  quietConsole();
  const made = configDisk();
  disk = made.disk;
  calls = await connect(made.answers);
});

const sent = (cmd) => calls.filter(([name]) => name === cmd).map(([, args]) => args);
const settle = () => new Promise((resolve) => setTimeout(resolve, 50));

test('two versions prepared at once from an empty tree write the default folder once and copy it to each', async () => {
  prepareVersionConfigFolders([
    ostrel('9.10.0'),
    ostrel('9.11.0'),
    ostrel('9.10.0'),
    { app_id: 'KV', version: '4.2.1' },
  ]);
  await settle();
  expect(sent('write_file').map(({ filePath }) => filePath)).toEqual(
    ['launch.settings', 'network.conf', 'user.conf'].map((name) => `${OSTREL}/default/${name}`),
  );
  expect(sent('copy_folder')).toEqual([
    { src: `${OSTREL}/default`, dest: `${OSTREL}/9.10.0` },
    { src: `${OSTREL}/default`, dest: `${OSTREL}/9.11.0` },
  ]);
  expect(disk.files[`${OSTREL}/9.11.0/user.conf`]).toBe(disk.files[`${OSTREL}/default/user.conf`]);
  expect(disk.files[`${OSTREL}/9.10.0/launch.settings`]).toMatch(/^CHARGEMENT NUAGE DE POINTS::true\n/);
});

test('a default folder left half written is completed before it is copied, its files kept', async () => {
  disk.files[`${OSTREL}/default/user.conf`] = 'LANGUE::ENGLISH';
  expect(await prepareVersionConfigFolder(ostrel('9.10.0'))).toBe(`${OSTREL}/9.10.0`);
  expect(sent('write_file').map(({ filePath }) => filePath)).toEqual(
    ['launch.settings', 'network.conf'].map((name) => `${OSTREL}/default/${name}`),
  );
  for (const name of ['launch.settings', 'network.conf', 'user.conf']) {
    expect(disk.files[`${OSTREL}/9.10.0/${name}`]).toBe(disk.files[`${OSTREL}/default/${name}`]);
  }
  expect(disk.files[`${OSTREL}/9.10.0/user.conf`]).toBe('LANGUE::ENGLISH');
});

test('a version that already has its folder is left as it is', async () => {
  disk.files[`${OSTREL}/9.10.0/user.conf`] = 'LANGUE::ENGLISH';
  expect(await prepareVersionConfigFolder(ostrel('9.10.0'))).toBe(`${OSTREL}/9.10.0`);
  expect(sent('write_file')).toEqual([]);
  expect(sent('copy_folder')).toEqual([]);
});

test.each(['..', '.', '', '9.10/../..', '..\\..\\x', 'C:9', undefined])(
  'the version %j names no folder',
  async (version) => {
    expect(isPlainVersion(version)).toBe(false);
    expect(await prepareVersionConfigFolder(ostrel(version))).toBeNull();
    expect(calls).toEqual([]);
  },
);

test('an Ostrel executable edits the files of its own version folder, never the default ones', async () => {
  const { folder, configFiles } = await getExecConfig(ostrel('9.10.0'));
  expect(folder).toBe(`${OSTREL}/9.10.0`);
  expect(configFiles.map((file) => file.path)).toEqual(
    ['launch.settings', 'network.conf', 'user.conf'].map((name) => `${OSTREL}/9.10.0/${name}`),
  );
});

test('an executable that is not available has its table and no files', async () => {
  const config = await getExecConfig({ app_id: 'KV', version: '4', diskpath: '/pkg/K/Korvel.exe', available: false });
  expect(config.folder).toBe('/pkg/K/PROGRAMDATA');
  expect(config.configFiles).toBeUndefined();
  expect(Object.keys(config.table)).toHaveLength(28);
});
