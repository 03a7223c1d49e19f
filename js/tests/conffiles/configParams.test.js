import { describe, expect, test } from 'vitest';
import {
  KV_PARAMS,
  OL_PARAMS,
  PARAM_TYPE,
  paramsForApp,
  PROJECT_PARAMS,
  USER_VARIABLES,
} from '../../src/utils/configParams.js';
import { LIBRARY_PARAMS } from '../../src/settings/libraries/libraryParams.js';
import { translations } from '../../src/utils/translation/translations.js';

// Each table with its row count and the configuration files (by name) its keys may live in.
const TABLES = [
  ['PROJECT_PARAMS', PROJECT_PARAMS, 9, ['PROJECT']],
  ['KV_PARAMS', KV_PARAMS, 28, ['LAUNCH', 'SYSTEM', 'GRAPHICAL']],
  ['OL_PARAMS', OL_PARAMS, 16, ['LAUNCH_OSTREL', 'NETWORK', 'USER']],
  ['LIBRARY_PARAMS', LIBRARY_PARAMS, 4, ['ASSET', 'RESOURCES']],
];

const rows = (table) => Object.entries(table);

describe.each(TABLES)('%s', (name, table, count, files) => {
  test('has its rows, each in one of its files, with a known type', () => {
    expect(rows(table)).toHaveLength(count);
    for (const [key, d] of rows(table)) {
      expect(files, key).toContain(d.file);
      expect(Object.values(PARAM_TYPE), key).toContain(d.type);
    }
  });

  test('keeps select defaults among their choices and list defaults as lists', () => {
    for (const [key, d] of rows(table)) {
      if (d.type === PARAM_TYPE.SELECT) expect(d.choice, key).toContain(d.defaultValue);
      else expect(d.choice, key).toBeUndefined();
      if (d.isList && 'defaultValue' in d) expect(d.defaultValue, key).toEqual([]);
      if (!d.isList) expect(Array.isArray(d.defaultValue), key).toBe(false);
      if (d.delimiter !== undefined) expect(['MULTI_KEY', '||'], key).toContain(d.delimiter);
    }
  });

  test.each(Object.keys(translations))('labels every key in the %s dictionary', (lang) => {
    for (const [key, d] of rows(table)) expect(translations[lang], key).toHaveProperty([d.desc]);
  });

  test('cannot be changed by an editor', () => {
    const [key, d] = rows(table)[0];
    expect(() => {
      table[key] = {};
    }).toThrow(TypeError);
    expect(() => {
      d.defaultValue = 'x';
    }).toThrow(TypeError);
  });
});

test('the libraries table has no defaults, the others a default on every row', () => {
  for (const [, d] of rows(LIBRARY_PARAMS)) expect(d).not.toHaveProperty('defaultValue');
  for (const table of [PROJECT_PARAMS, KV_PARAMS, OL_PARAMS]) {
    for (const [key, d] of rows(table)) expect(d, key).toHaveProperty('defaultValue');
  }
});

test.each(Object.keys(translations))('the translated defaults and the user variables have %s texts', (lang) => {
  const keyDefaults = ['CONDITIONAL_NOTALLOWED_TITLE', 'CONDITIONAL_NOTALLOWED_TEXT'].map(
    (k) => KV_PARAMS[k].defaultValue,
  );
  for (const key of [...keyDefaults, ...USER_VARIABLES.map((v) => v.desc)]) {
    expect(translations[lang], key).toHaveProperty([key]);
  }
});

test('the rows hold the written forms the hosted applications expect', () => {
  expect(Object.keys(OL_PARAMS).slice(0, 5)).toEqual([
    'CHARGEMENT NUAGE DE POINTS',
    'CHARGEMENT MODELES 3D',
    'CHARGEMENT STATIONS',
    'CHARGEMENT LOCAUX',
    'CHARGEMENT 4D',
  ]);
  expect(
    rows(OL_PARAMS)
      .filter(([, d]) => d.disabled)
      .map(([k]) => k),
  ).toEqual(['CHARGEMENT NUAGE DE POINTS', 'CHARGEMENT MODELES 3D', 'CHARGEMENT LOCAUX', 'CHARGEMENT 4D']);
  expect(KV_PARAMS.APPLICATION_ACCESSLOG_PATH.defaultValue).toBe('<APPLICATION_PATH>\\APPLOGS\\');
  expect(KV_PARAMS.APPLICATION_SHORTCUT_PATH.defaultValue).toBe('%UserProfile%\\Desktop');
  expect(PROJECT_PARAMS.AUTOLOAD_FILES.filter).toEqual([{ name: 'file.kvz', extensions: ['kvz', 'olz'] }]);
  expect(USER_VARIABLES.map((v) => v.variable)).toEqual([
    '<APPLICATION_PATH>',
    '<PROJECT_PATH>',
    '<PROJECT_NAME>',
    '<HOSTUSER_HOMEPATH>',
    '<HOSTUSER_NAME>',
    '<HOSTCOMPUTER_NAME>',
    '<USER_PATH>',
  ]);
});

test.each([
  ['KV', KV_PARAMS],
  ['KVM', KV_PARAMS],
  ['OL', OL_PARAMS],
  ['FX', undefined],
  ['constructor', undefined],
  [undefined, undefined],
])('paramsForApp(%s)', (appId, table) => {
  expect(paramsForApp(appId)).toBe(table);
});
