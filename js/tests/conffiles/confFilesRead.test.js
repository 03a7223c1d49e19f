import { beforeAll, beforeEach, expect, test } from 'vitest';
import { get } from 'svelte/store';
import { KV_PARAMS, OL_PARAMS, PROJECT_PARAMS } from '../../src/utils/configParams.js';
import { autoloadOptions, cleanPath, getLineValue, isListParam, readConfValues } from '../../src/utils/confFiles.js';
import { connect, quietConsole } from '../support/index.js';

// The native side's joined text: the listed files that exist, in the order asked, each followed
// by CR LF.
let files = {};
let calls;
beforeAll(async () => {
  calls = await connect({
    get_conf_data: ({ files: paths }) =>
      paths
        .filter((p) => p in files)
        .map((p) => `${files[p]}\r\n`)
        .join(''),
  });
});
beforeEach(() => {
  quietConsole();
  calls.length = 0;
  autoloadOptions.set(new Map([['stale', 'DISPLAYALL']]));
});

const systemFiles = (...paths) => paths.map((path, i) => ({ name: `F${i}`, filename: 'f.conf', path }));

async function read(table, ...texts) {
  files = Object.fromEntries(texts.map((text, i) => [`C:\\conf\\f${i}.conf`, text]));
  return readConfValues(systemFiles(...Object.keys(files)), table);
}

test.each([
  ['only a counted line counts', KV_PARAMS, ['DEBUG_MODE::1\r\n*DEBUG_MODE::0\r\nDEBUG_MODE 0'], 'DEBUG_MODE', 1],
  ['an empty number boolean is true', KV_PARAMS, ['DEBUG_MODE::'], 'DEBUG_MODE', 1],
  ['"false" is a false number boolean', KV_PARAMS, ['DEBUG_MODE::false'], 'DEBUG_MODE', 0],
  ['"0" is a false letter boolean', KV_PARAMS, ['TOUCH_PANEL_MODE::0'], 'TOUCH_PANEL_MODE', false],
  ['any other text is a true letter boolean', KV_PARAMS, ['TOUCH_PANEL_MODE::no'], 'TOUCH_PANEL_MODE', true],
  ['the last file wins', KV_PARAMS, ['TAG_MODE::1', 'TAG_MODE::0'], 'TAG_MODE', 0],
  [
    'a later line of a file replaces an earlier one',
    OL_PARAMS,
    ['LANGUE::ENGLISH\nLANGUE::FRANCAIS'],
    'LANGUE',
    'FRANCAIS',
  ],
  ['keys with blanks, lines with blanks around', OL_PARAMS, ['  CHARGEMENT 4D :: false \r'], 'CHARGEMENT 4D', false],
  [
    'the absolute marker is dropped',
    PROJECT_PARAMS,
    ['POINTCLOUDFOLDER::ABSOLUTE |  D:\\scans\\TROV'],
    'POINTCLOUDFOLDER',
    'D:\\scans\\TROV',
  ],
  [
    'only the first absolute marker is dropped',
    PROJECT_PARAMS,
    ['SITE_STRUCTURE::x ABSOLUTE | ABSOLUTE |y'],
    'SITE_STRUCTURE',
    'x  ABSOLUTE |y',
  ],
  [
    'a value holding "::" is cut there',
    KV_PARAMS,
    ['CONDITIONAL_NOTALLOWED_TEXT::Wait::here'],
    'CONDITIONAL_NOTALLOWED_TEXT',
    'Wait',
  ],
  ['an empty text stays empty', KV_PARAMS, ['USER_LOG_PATH::'], 'USER_LOG_PATH', ''],
  [
    'an integer is the leading whole number',
    KV_PARAMS,
    ['NBPIXELSMIN_FORANELEMENT::12abc'],
    'NBPIXELSMIN_FORANELEMENT',
    12,
  ],
  ['an integer drops the decimals', OL_PARAMS, ['PAS_DEPLACEMENT::1.75'], 'PAS_DEPLACEMENT', 1],
  ['an integer that is no number is 0', OL_PARAMS, ['VITESSE_SPRINT::abc'], 'VITESSE_SPRINT', 0],
  ['a float keeps its decimals', OL_PARAMS, ['TAILLE_UTILISATEUR::0.75'], 'TAILLE_UTILISATEUR', 0.75],
  ['a float stops at a comma', OL_PARAMS, ['TAILLE_UTILISATEUR::1,5'], 'TAILLE_UTILISATEUR', 1],
  ['a float that is no number is 0', KV_PARAMS, ['ITEM_TRANSPARENCY::abc'], 'ITEM_TRANSPARENCY', 0],
  ['a float that is not finite is 0', KV_PARAMS, ['ITEM_TRANSPARENCY::1e999'], 'ITEM_TRANSPARENCY', 0],
  ['a key in no file has no value', KV_PARAMS, ['DAC_MODE::1'], 'DEBUG_MODE', undefined],
  ['an empty autoload value is one empty element', PROJECT_PARAMS, ['AUTOLOAD_FILES::'], 'AUTOLOAD_FILES', ['']],
  [
    'a list is cut at "||" on its first line only',
    PROJECT_PARAMS,
    ['AUTOLOAD_FILES:: C:\\a.kvz || D:\\b.olz ::DISPLAYALL\nAUTOLOAD_FILES::E:\\c.kvz||E:\\d.kvz'],
    'AUTOLOAD_FILES',
    ['C:\\a.kvz', 'D:\\b.olz', 'E:\\c.kvz||E:\\d.kvz'],
  ],
  [
    'a list gathers lines across files',
    PROJECT_PARAMS,
    ['VRLEARNINGPATH::ABSOLUTE |C:\\vr1', 'VRLEARNINGPATH::<PROJECT_PATH>\\vr2'],
    'VRLEARNINGPATH',
    ['C:\\vr1', '<PROJECT_PATH>\\vr2'],
  ],
])('%s', async (_, table, texts, key, expected) => {
  const values = await read(table, ...texts);
  expect(values[key]).toEqual(expected);
});

test('reads the files in the order given, once each path is known, and keeps only the table keys', async () => {
  files = { 'C:\\b.conf': 'DEBUG_MODE::0\nUNKNOWN::1', 'C:\\a.conf': 'DEBUG_MODE::1' };
  const later = new Promise((resolve) => setTimeout(() => resolve('C:\\b.conf'), 5));
  const values = await readConfValues(systemFiles('C:\\a.conf', later, 'C:\\missing.conf'), KV_PARAMS);
  expect(calls).toEqual([['get_conf_data', { files: ['C:\\a.conf', 'C:\\b.conf', 'C:\\missing.conf'] }]]);
  expect(values.DEBUG_MODE).toBe(0);
  expect(Object.keys(values)).toEqual(Object.keys(KV_PARAMS));
});

test('maps options from the line value and from each element the list holds', async () => {
  await read(
    PROJECT_PARAMS,
    [
      'AUTOLOAD_FILES:: C:\\a.kvz || ABSOLUTE |D:\\b.olz ::DISPLAYALL',
      'AUTOLOAD_FILES::E:\\c.kvz::NOMOUSEHOVER & DISPLAY_TRANSP::ignored',
      'AUTOLOAD_FILES::E:\\d.kvz::',
      'VRLEARNINGPATH::C:\\vr::READ_ONLY',
    ].join('\r\n'),
  );
  expect(get(autoloadOptions)).toEqual(
    new Map([
      ['C:\\a.kvz || ABSOLUTE |D:\\b.olz', 'DISPLAYALL'],
      ['C:\\a.kvz', 'DISPLAYALL'],
      ['D:\\b.olz', 'DISPLAYALL'],
      ['E:\\c.kvz', 'NOMOUSEHOVER & DISPLAY_TRANSP'],
      ['C:\\vr', 'READ_ONLY'],
    ]),
  );
});

test('every read replaces the options, even with none', async () => {
  await read(KV_PARAMS, 'DEBUG_MODE::1');
  expect(get(autoloadOptions)).toEqual(new Map());
});

test.each([
  [KV_PARAMS.DEBUG_MODE, false, 0],
  [KV_PARAMS.DEBUG_MODE, 0, 0],
  [KV_PARAMS.DEBUG_MODE, null, undefined],
  [KV_PARAMS.TOUCH_PANEL_MODE, 'true', true],
  [OL_PARAMS.NAVIGATION_MODE, '', ''],
  [PROJECT_PARAMS.VRLEARNINGPATH, [' ABSOLUTE |C:\\a ', ''], ['C:\\a', '']],
])('getLineValue(%o, %o)', (descriptor, raw, expected) => {
  expect(getLineValue(descriptor, raw)).toEqual(expected);
});

test.each([
  ['', ''],
  ['  C:\\a  ', 'C:\\a'],
  ['ABSOLUTE |', ''],
  [
    ['ABSOLUTE | C:\\a', 'b '],
    ['C:\\a', 'b'],
  ],
])('cleanPath(%o)', (value, expected) => {
  expect(cleanPath(value)).toEqual(expected);
});

test.each([
  ['AUTOLOAD_FILES', PROJECT_PARAMS, true],
  ['POINTCLOUDFOLDER', PROJECT_PARAMS, false],
  ['DEBUG_MODE', PROJECT_PARAMS, false],
  ['constructor', PROJECT_PARAMS, false],
])('isListParam(%s)', (key, table, expected) => {
  expect(isListParam(key, table)).toBe(expected);
});
