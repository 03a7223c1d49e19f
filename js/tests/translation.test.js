import { beforeAll, beforeEach, expect, test } from 'vitest';
import { get } from 'svelte/store';
import { displayName, locale, locales, t } from '../src/utils/translation/i18n.js';
import { translations } from '../src/utils/translation/translations.js';
import { connect, quietConsole } from './support/index.js';

let calls;

beforeAll(async () => {
  calls = await connect();
  // Fixture texts beside the real ones.
  Object.assign(translations.en, {
    'test.both': 'English',
    'test.en.only': 'Only in English',
    'test.fill': 'From {{oldName}} to {{newName}}, then {{oldName}} again; {{kept}} stays',
  });
  Object.assign(translations.fr, {
    'test.both': 'Français',
    'test.fill': 'De {{oldName}} à {{newName}}, puis {{oldName}}',
  });
});

beforeEach(() => {
  quietConsole();
  calls.length = 0;
});

const logged = () => calls.map(([, args]) => [args.msg.log_type, args.msg.content]);

test.each([
  ['fr', 'test.both', undefined, false, 'Français', []],
  ['en', 'test.both', undefined, false, 'English', []],
  [
    'fr',
    'test.en.only',
    undefined,
    false,
    'Only in English',
    [['WARN', 'No translation found for fr.test.en.only, using english by default']],
  ],
  ['fr', 'test.en.only', undefined, true, 'Only in English', []],
  ['', 'test.both', undefined, true, 'English', [['WARN', 'No locale defined, using english by default']]],
  ['en', 'test.missing', undefined, false, 'test.missing', [['ERROR', 'No translation found for test.missing']]],
  ['en', 42, undefined, true, '42', []],
  ['en', 'constructor', undefined, true, 'constructor', []],
  [
    'en',
    '',
    undefined,
    false,
    '',
    [
      ['ERROR', 'No key provided to translation ($t)'],
      ['ERROR', 'No translation found for '],
    ],
  ],
  ['en', 'test.fill', { oldName: 'A', newName: 'B' }, false, 'From A to B, then A again; {{kept}} stays', []],
  ['fr', 'test.fill', { oldName: '$&$1', newName: '$$' }, false, 'De $&$1 à $$, puis $&$1', []],
  // A value is never searched again for placeholders.
  [
    'en',
    'test.fill',
    { oldName: '{{newName}}', newName: '<b>B</b>' },
    false,
    'From {{newName}} to <b>B</b>, then {{newName}} again; {{kept}} stays',
    [],
  ],
  [
    'en',
    'test.fill',
    { oldName: 0, newName: false, kept: null },
    false,
    'From 0 to false, then 0 again; null stays',
    [],
  ],
  ['en', 'test.both', null, false, 'English', []],
  ['fr', 'img.close.alt', undefined, false, 'Fermer', []],
])('locale %j, key %j, variables %j, silent %s gives %j', (lang, key, vars, silent, text, lines) => {
  locale.set(lang);
  expect(get(t)(key, vars, silent)).toBe(text);
  expect(logged()).toEqual(lines);
});

test('every key has a text in both languages', () => {
  const keys = (lang) => Object.keys(translations[lang]).filter((key) => !key.startsWith('test.'));
  expect(keys('fr').sort()).toEqual(keys('en').sort());
  expect([...Object.values(translations.fr), ...Object.values(translations.en)].every(Boolean)).toBe(true);
});

test('the languages are named in their own language, in dictionary order', () => {
  expect(locales).toEqual({ fr: { longName: 'français' }, en: { longName: 'english' } });
  expect(['fr', 'en'].map(displayName)).toEqual(['Français', 'English']);
});
