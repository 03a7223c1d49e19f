import { beforeAll, beforeEach, expect, test } from 'vitest';
import { KV_PARAMS, OL_PARAMS, PROJECT_PARAMS } from '../../src/utils/configParams.js';
import { autoloadOptions, readConfValues } from '../../src/utils/confFiles.js';
import {
  listLinesToUpdate,
  saveFileParams,
  writeDefaultConfigFiles,
  writeLibraryFile,
} from '../../src/utils/confWriters.js';
import { LIBRARY_PARAMS } from '../../src/settings/libraries/libraryParams.js';
import { locale } from '../../src/utils/translation/i18n.js';
import { connect, quietConsole } from '../support/index.js';

// A small disk: path → text; a path in `unreadable` exists but cannot be read.
let disk;
let unreadable;
let writable;
let calls;
beforeAll(async () => {
  calls = await connect({
    read_file: ({ filePath }) => {
      if (unreadable.has(filePath)) throw 'Could not read file : Permission denied';
      if (!(filePath in disk)) throw 'Could not open file : No such file or directory';
      return disk[filePath];
    },
    check_path_exist: ({ filePath }) => filePath in disk || unreadable.has(filePath),
    write_file: ({ filePath, content }) => {
      if (writable === 'refused') throw 'invalid args `filePath` for command `write_file`';
      if (!writable) return false;
      disk[filePath] = content;
      return true;
    },
    get_conf_data: ({ files }) =>
      files
        .filter((p) => p in disk)
        .map((p) => `${disk[p]}\r\n`)
        .join(''),
    get_app_config_path: ({ appId }) => (appId === 'OL' ? '/nex/app/public/execs_config/OL/default' : ''),
    get_app_config_files: ({ appType }) =>
      (appType === 'OL'
        ? [
            ['LAUNCH_OSTREL', 'launch.settings'],
            ['NETWORK', 'network.conf'],
            ['USER', 'user.conf'],
          ]
        : []
      ).map(([name, filename]) => ({ name, title: 't', filename, app: ['OL'] })),
  });
});
beforeEach(() => {
  quietConsole();
  disk = {};
  unreadable = new Set();
  writable = true;
  locale.set('en');
  autoloadOptions.set(new Map());
  calls.length = 0;
});

const FILE = 'C:\\P1\\DATA\\f.conf';
const conf = (name) => ({ name, filename: 'f.conf', path: Promise.resolve(FILE) });
const written = () => calls.filter(([cmd]) => cmd === 'write_file').map(([, args]) => args);
const shown = () => calls.filter(([cmd]) => cmd === 'save_console_log').map(([, args]) => args.msg.content);

const GRAPHICAL_LINES = [
  '# graphical settings',
  'START_IN_QUICK_MODE_IF_NETWORK::false',
  '*START_IN_QUICK_MODE::true',
  'UNKNOWN_KEY::5',
  '',
  '  START_IN_QUICK_MODE :: false',
  'NBPIXELSMIN_FORANELEMENT::7',
  'START_IN_QUICK_MODE::false',
  'DEBUG_MODE::1',
  '   ',
  '',
];
const GRAPHICAL_VALUES = {
  START_IN_QUICK_MODE: true,
  START_IN_QUICK_MODE_IF_NETWORK: true,
  NBPIXELSMIN_FORANELEMENT: 12,
  ITEM_TRANSPARENCY: '',
};
const GRAPHICAL_MERGED = (blank) =>
  [
    '# graphical settings',
    'START_IN_QUICK_MODE_IF_NETWORK::true',
    '*START_IN_QUICK_MODE::true',
    'UNKNOWN_KEY::5',
    ...blank,
    'START_IN_QUICK_MODE::true',
    'NBPIXELSMIN_FORANELEMENT::12',
    'DEBUG_MODE::1',
    '',
    'INIT_TROV_ONSTART::true',
    'ITEM_TRANSPARENCY::0',
  ].join('\n');

const PROJECT_LINES = [
  'AUTOLOAD_FILES::C:\\old.kvz',
  'VRLEARNINGPATH::C:\\vr1',
  'POINTCLOUDFOLDER::TROV',
  'VRLEARNINGPATH::C:\\vr2',
  'AUTOLOAD_FILES::C:\\older.kvz',
  '',
];
const PROJECT_VALUES = {
  AUTOLOAD_FILES: ['C:\\m\\a.kvz', '<PROJECT_PATH>\\b.olz'],
  VRLEARNINGPATH: [],
  POINTCLOUDFOLDER: 'D:\\TROV',
  READ_WRITE_LOCAL_LOCATOR_CACHE: false,
  ANIMATEDOBJPATH: '',
};
const PROJECT_MERGED = [
  'AUTOLOAD_FILES::C:\\m\\a.kvz',
  'AUTOLOAD_FILES::<PROJECT_PATH>\\b.olz::DISPLAYALL',
  'POINTCLOUDFOLDER::D:\\TROV',
  'SITE_LOCAL_AREA_STRUCTURE::SiteLocalAreaStructure',
  'SITE_STRUCTURE::Site_Structure',
  'READ_WRITE_LOCAL_LOCATOR_CACHE::false',
].join('\n');

test.each([
  ['GRAPHICAL', KV_PARAMS, GRAPHICAL_LINES.join('\n'), GRAPHICAL_VALUES, GRAPHICAL_MERGED([])],
  ['GRAPHICAL', KV_PARAMS, GRAPHICAL_LINES.join('\r\n'), GRAPHICAL_VALUES, GRAPHICAL_MERGED([''])],
  ['PROJECT', PROJECT_PARAMS, PROJECT_LINES.join('\r\n'), PROJECT_VALUES, PROJECT_MERGED],
  ['PROJECT', PROJECT_PARAMS, undefined, PROJECT_VALUES, PROJECT_MERGED],
])('merges %s into its current text', async (name, table, current, values, expected) => {
  if (current !== undefined) disk[FILE] = current;
  autoloadOptions.set(
    new Map([
      ['<PROJECT_PATH>\\b.olz', 'DISPLAYALL'],
      ['C:\\m\\a.kvz', ''],
    ]),
  );
  const merged = await saveFileParams(conf(name), table, values, true);
  expect(merged).toBe(true);
  expect(disk[FILE]).toBe(expected);
  expect(shown()).toEqual([`File ${name} saved`]);
});

test.each([
  [
    'keeps a held key with an empty value, once',
    'USER_LOG_PATH::C:\\logs\nUSER_LOG_PATH::D:\\logs',
    ['USER_LOG_PATH::'],
  ],
  ['appends no key that no file held with an empty value', '', []],
])('%s', async (_, current, logLines) => {
  disk[FILE] = current;
  await saveFileParams(conf('SYSTEM'), KV_PARAMS, {}, true);
  const lines = disk[FILE].split('\n');
  expect(lines.filter((line) => line.startsWith('USER_LOG_PATH'))).toEqual(logLines);
  expect(lines.filter((line) => line.startsWith('CONDITIONAL_START_ONLY_IF_EXIST'))).toEqual([]);
  expect(lines).toContain('TOUCH_PANEL_MODE::false');
  expect(lines).toHaveLength(logLines.length + 16);
});

test('a file that exists but cannot be read is left as it is and the save is reported failed', async () => {
  unreadable.add(FILE);
  expect(await saveFileParams(conf('PROJECT'), PROJECT_PARAMS, PROJECT_VALUES, true)).toBe(false);
  expect(written()).toEqual([]);
  expect(shown()).toEqual([expect.stringContaining('Permission denied')]);
});

test.each([false, 'refused'])('a failed write (%s) is reported as a failure', async (failure) => {
  writable = failure;
  expect(await saveFileParams(conf('USER'), OL_PARAMS, {}, false)).toBe(false);
  expect(shown()).toEqual([]);
  expect(await writeDefaultConfigFiles('OL')).toBe(false);
  expect(written().map(({ filePath }) => filePath.split('/').at(-1))).toEqual([
    FILE,
    'launch.settings',
    'network.conf',
    'user.conf',
  ]);
});

test('an Ostrel file is rewritten whole with every key of the file in table order', async () => {
  disk[FILE] = 'COMMENT\nNOM_UTILISATEUR::old\nDOSSIER_PARTAGE_AVATAR::x';
  await saveFileParams(
    conf('NETWORK'),
    OL_PARAMS,
    { NOM_ENTREPRISE: 'Brenmar', LOCAL_SERVER_IP_ADDRESS: '10.0.0.2' },
    false,
  );
  expect(disk[FILE]).toBe(
    'NOM_UTILISATEUR::\nNOM_ENTREPRISE::Brenmar\nLOCAL_SERVER_IP_ADDRESS::10.0.0.2\nDOSSIER_PARTAGE_AVATAR::',
  );
});

test.each([
  [KV_PARAMS.DEBUG_MODE, 'DEBUG_MODE', 'true', 'DEBUG_MODE::1'],
  [KV_PARAMS.DEBUG_MODE, 'DEBUG_MODE', 'yes', 'DEBUG_MODE::0'],
  [KV_PARAMS.TOUCH_PANEL_MODE, 'TOUCH_PANEL_MODE', 1, 'TOUCH_PANEL_MODE::true'],
  [KV_PARAMS.NBPIXELSMIN_FORANELEMENT, 'NBPIXELSMIN_FORANELEMENT', 2.9, 'NBPIXELSMIN_FORANELEMENT::2'],
  [KV_PARAMS.NBPIXELSMIN_FORANELEMENT, 'NBPIXELSMIN_FORANELEMENT', '', 'NBPIXELSMIN_FORANELEMENT::20'],
  [KV_PARAMS.ITEM_TRANSPARENCY, 'ITEM_TRANSPARENCY', '0.750', 'ITEM_TRANSPARENCY::0.75'],
  [KV_PARAMS.ITEM_TRANSPARENCY, 'ITEM_TRANSPARENCY', 'abc', 'ITEM_TRANSPARENCY::0'],
  [PROJECT_PARAMS.VRLEARNINGPATH, 'VRLEARNINGPATH', [], ''],
])('writes %s value %j', (descriptor, key, value, text) => {
  expect(listLinesToUpdate({ [key]: value }, { [key]: descriptor }).get(key)).toBe(text);
});

test.each([
  ['en', 'Korvel startup unauthorized'],
  ['fr', undefined],
])("a missing start-condition title is written in the pages' language (%s)", async (lang, text) => {
  locale.set(lang);
  const line = listLinesToUpdate({}, KV_PARAMS).get('CONDITIONAL_NOTALLOWED_TITLE');
  expect(line.startsWith('CONDITIONAL_NOTALLOWED_TITLE::')).toBe(true);
  expect(line).not.toContain('config.executable');
  if (text) expect(line).toBe(`CONDITIONAL_NOTALLOWED_TITLE::${text}`);
});

test('options of a "||" line and of a cleaned path survive a read, a write and a read', async () => {
  const project = { name: 'PROJECT', filename: 'project.conf', path: FILE };
  disk[FILE] = 'AUTOLOAD_FILES:: C:\\a.kvz || ABSOLUTE |D:\\b.olz ::NODISPLAY360 & DISPLAY2D\r\n';
  const values = await readConfValues([project], PROJECT_PARAMS);
  await saveFileParams(project, PROJECT_PARAMS, values, true);
  expect(disk[FILE].split('\n').slice(0, 2)).toEqual([
    'AUTOLOAD_FILES::C:\\a.kvz::NODISPLAY360 & DISPLAY2D',
    'AUTOLOAD_FILES::D:\\b.olz::NODISPLAY360 & DISPLAY2D',
  ]);
  expect((await readConfValues([project], PROJECT_PARAMS)).AUTOLOAD_FILES).toEqual(['C:\\a.kvz', 'D:\\b.olz']);
});

test.each([
  [
    'ASSET',
    { STD_MODELS_LIBRARY: ['C:\\lib1', '', 'C:\\lib2'], API_SIGNALS: 'C:\\s.csv' },
    'STD_MODELS_LIBRARY::C:\\lib1||C:\\lib2\nAPI_LIBRARY::\nAPI_SIGNALS::C:\\s.csv',
  ],
  ['ASSET', {}, 'STD_MODELS_LIBRARY::\nAPI_LIBRARY::\nAPI_SIGNALS::'],
  [
    'RESOURCES',
    { Resources: ['C:\\r1', '', 'C:\\r2', 'C:\\r3'] },
    'Resources::C:\\r1::READ_ONLY\nResources::C:\\r2\nResources::C:\\r3::DEFAULT_WRITE',
  ],
  ['RESOURCES', { Resources: [] }, ''],
])('writes the libraries file %s', async (name, values, expected) => {
  autoloadOptions.set(
    new Map([
      ['C:\\r1', 'READ_ONLY'],
      ['C:\\r3', 'DEFAULT_WRITE'],
      ['C:\\r2', ''],
    ]),
  );
  expect(await writeLibraryFile(conf(name), LIBRARY_PARAMS, values)).toBe(true);
  expect(disk[FILE]).toBe(expected);
  expect(shown()).toEqual([`File ${name} saved`]);
});

test('writes the Ostrel default files from the table', async () => {
  expect(await writeDefaultConfigFiles('OL')).toBe(true);
  const folder = '/nex/app/public/execs_config/OL/default';
  expect(Object.keys(disk)).toEqual(['launch.settings', 'network.conf', 'user.conf'].map((f) => `${folder}/${f}`));
  expect(disk[`${folder}/launch.settings`]).toBe(
    [
      'CHARGEMENT NUAGE DE POINTS::true',
      'CHARGEMENT MODELES 3D::false',
      'CHARGEMENT STATIONS::false',
      'CHARGEMENT LOCAUX::true',
      'CHARGEMENT 4D::true',
    ].join('\n'),
  );
  expect(disk[`${folder}/network.conf`]).toBe(
    'NOM_UTILISATEUR::\nNOM_ENTREPRISE::\nLOCAL_SERVER_IP_ADDRESS::\nDOSSIER_PARTAGE_AVATAR::',
  );
  expect(disk[`${folder}/user.conf`]).toBe(
    [
      'NAVIGATION_MODE::HORIZONTAL',
      'PAS_DEPLACEMENT::1',
      'VITESSE_SPRINT::3',
      'TAILLE_UTILISATEUR::1.75',
      'VITESSE_DEPLACEMENT_VERTICAL::0.75',
      'LANGUE::FRANCAIS',
      'DEFAULT_WEB_URL::https://duckduckgo.com/',
    ].join('\n'),
  );
  expect(shown()).toEqual([]);
  writable = false;
  expect(await writeDefaultConfigFiles('OL')).toBe(false);
});

test('writes no default file without a configuration folder', async () => {
  expect(await writeDefaultConfigFiles('KV')).toBe(false);
  expect(written()).toEqual([]);
});
