// Every label of the pages, in French or English: `$t(key, variables, silent)`.
import { derived, writable } from 'svelte/store';
import { consoleOut, CONSOLE_TYPE } from '../console.js';
import { getLocale } from '../system.js';
import { translations } from './translations.js';

// The language shown; its first value is the system's, read at load.
export const locale = writable('');

export async function loadLocale() {
  locale.set(await getLocale());
}

// Each language's own name for itself, in lower case: made when first read, as the locale's
// display names take milliseconds to set up.
const longNames = new Map();
function longName(code) {
  if (!longNames.has(code)) {
    longNames.set(code, new Intl.DisplayNames([code], { type: 'language' }).of(code).toLocaleLowerCase(code));
  }
  return longNames.get(code);
}

// Each language's own name for itself, in dictionary order.
export const locales = Object.fromEntries(
  Object.keys(translations).map((code) => [
    code,
    {
      get longName() {
        return longName(code);
      },
    },
  ]),
);

// Makes every language's name before the first screen shows one, while the load waits anyway.
export function prepareLanguageNames() {
  Object.keys(locales).forEach(longName);
}

// A language's name as displays show it: with a capital first letter.
export function displayName(code) {
  const name = locales[code]?.longName ?? String(code);
  return name.charAt(0).toLocaleUpperCase(code) + name.slice(1);
}

const warn = (msg) => consoleOut(msg, CONSOLE_TYPE.WRN, true);
const error = (msg) => consoleOut(msg, CONSOLE_TYPE.ERR);

// Every placeholder of the text in one pass, each value taken literally: a value is never read as
// a replacement pattern nor searched again for placeholders. One without its variable stays.
function fill(text, variables) {
  const values = variables ?? {};
  return text.replace(/\{\{([^{}]*)\}\}/g, (placeholder, name) =>
    Object.hasOwn(values, name) ? String(values[name]) : placeholder,
  );
}

// Own keys only: a key such as "constructor" is not a text.
function lookUp(lang, key) {
  const dictionary = translations[lang];
  return dictionary && Object.hasOwn(dictionary, key) ? dictionary[key] : undefined;
}

function translate(lang, key, variables, silent) {
  const noKey = key === undefined || key === null || key === '';
  if (noKey && !silent) error('No key provided to translation ($t)');
  if (!lang) {
    warn('No locale defined, using english by default');
    lang = 'en';
  }
  let text = lookUp(lang, key);
  if (!text && lang !== 'en') {
    if (!silent) warn(`No translation found for ${lang}.${key}, using english by default`);
    text = lookUp('en', key);
  }
  if (text) return fill(text, variables);
  if (!silent) error(`No translation found for ${key}`);
  return String(key);
}

// The translation function of the current locale; pages use it as `$t`.
export const t = derived(
  locale,
  (lang) =>
    (key, variables = {}, silent = false) =>
      translate(lang, key, variables, silent),
);
