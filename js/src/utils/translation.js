// Every label of the pages, in French or English: `$t(key, variables, silent)`.
import { derived, writable } from 'svelte/store';
import fr from './dictionaries/fr.js';
import en from './dictionaries/en.js';
import { consoleOut, CONSOLE_TYPE } from './console.js';
import { getLocale } from './system.js';

export const translations = { fr, en };

// The language shown; its first value is the system's, read at load.
export const locale = writable('');

export async function loadLocale() {
  locale.set(await getLocale());
}

const warn = (msg) => consoleOut(msg, CONSOLE_TYPE.WRN, true);
const error = (msg) => consoleOut(msg, CONSOLE_TYPE.ERR);

// Literal replacement of every occurrence: values are never read as replacement patterns.
function fill(text, variables) {
  return Object.entries(variables ?? {}).reduce(
    (result, [name, value]) => result.split(`{{${name}}}`).join(String(value)),
    text,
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
export const t = derived(locale, (lang) => (key, variables = {}, silent = false) =>
  translate(lang, key, variables, silent),
);
