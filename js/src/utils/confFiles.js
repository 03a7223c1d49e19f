// KEY::VALUE configuration files of the projects, the hosted applications and the libraries:
// the line format, the reader and the typing of values against a parameter table, and the
// display options of autoload entries.
import { writable } from 'svelte/store';
import { PARAM_TYPE } from './configParams.js';
import { getConfData } from './system.js';

// The editor's kinds of settings: a project's file, an application's default files, one
// executable's files.
export const SETTINGS_TYPE = Object.freeze({ PROJ: 'PROJ', APP: 'APP', EXE: 'EXE' });

// Element text of a list value → the third field of its line (autoload display options or a
// resource's access mode). One map for the whole page; every read replaces it.
export const autoloadOptions = writable(new Map());

export const SEPARATOR = '::';
const LIST_DELIMITER = '||';
const ABSOLUTE_MARKER = 'ABSOLUTE |';

// A counted line's key, value and options, trimmed; null for a line the reader ignores
// (no "::", or a starred line).
export function parseLine(line) {
  if (!line.includes(SEPARATOR) || line.startsWith('*')) return null;
  const [key, value, options = ''] = line.split(SEPARATOR).map((piece) => piece.trim());
  return { key, value, options };
}

// A line of a list element, with its third field when that is a non-empty text.
export function elementLine(key, element, third) {
  const field = typeof third === 'string' && third !== '' ? `${SEPARATOR}${third}` : '';
  return `${key}${SEPARATOR}${element}${field}`;
}

export function isListParam(key, table) {
  return Object.hasOwn(table, key) && table[key].isList === true;
}

export function cleanPath(value) {
  if (Array.isArray(value)) return value.map(cleanPath);
  if (typeof value !== 'string' || value === '') return value;
  return value.replace(ABSOLUTE_MARKER, '').trim();
}

const isFalseForm = (raw) => raw === false || raw === '0' || raw === 0 || raw === 'false';

// The leading number of a text; 0 when there is none (or it is not finite, which no hosted
// application could read back).
const leadingNumber = (parse) => (raw) => {
  const number = parse(String(raw));
  return Number.isFinite(number) ? number : 0;
};

const TYPING = {
  [PARAM_TYPE.BOOLEAN_NBR]: (raw) => (isFalseForm(raw) ? 0 : 1),
  [PARAM_TYPE.BOOLEAN_LTR]: (raw) => !isFalseForm(raw),
  [PARAM_TYPE.INTEGER]: leadingNumber((text) => parseInt(text, 10)),
  [PARAM_TYPE.FLOAT]: leadingNumber(parseFloat),
  [PARAM_TYPE.AUTOLOADS]: cleanPath,
  [PARAM_TYPE.MULTI_FOLDERS]: cleanPath,
  [PARAM_TYPE.MULTI_FILES]: cleanPath,
  [PARAM_TYPE.FOLDER_INPUT]: cleanPath,
  [PARAM_TYPE.FILE_INPUT]: cleanPath,
};

// The typed value of a raw value read from the files (TEXT and SELECT keep the text).
export function getLineValue(descriptor, raw) {
  if (raw === undefined || raw === null) return undefined;
  const type = TYPING[descriptor.type];
  return type ? type(raw) : raw;
}

// The raw values of the joined text, and the options of list elements. A list key's first line
// gives the list cut at "||", each later line one whole element. The options are mapped from the
// line's whole value and, so that the writers find them, from each element as the list holds it.
function collectRawValues(text, table) {
  const raw = new Map();
  const options = new Map();
  for (const line of text.split('\n')) {
    const parsed = parseLine(line);
    if (!parsed) continue;
    const { key, value } = parsed;
    if (!isListParam(key, table)) {
      raw.set(key, value);
      continue;
    }
    const elements = raw.has(key) ? [value] : value.split(LIST_DELIMITER).map((piece) => piece.trim());
    raw.set(key, [...(raw.get(key) ?? []), ...elements]);
    if (parsed.options !== '') {
      options.set(value, parsed.options);
      for (const element of elements) options.set(cleanPath(element), parsed.options);
    }
  }
  return { raw, options };
}

// The typed values of the table's keys across the files, in order (the last file wins);
// replaces the autoload options with those just read.
export async function readConfValues(configFiles, table) {
  const paths = await Promise.all(configFiles.map((file) => file.path));
  const { raw, options } = collectRawValues(await getConfData(paths), table);
  autoloadOptions.set(options);
  return Object.fromEntries(
    Object.entries(table).map(([key, descriptor]) => [key, getLineValue(descriptor, raw.get(key))]),
  );
}

// Display options of an autoload entry.
export const AUTOLOAD_DEFAULTS = Object.freeze({
  display360: true,
  display2D: false,
  display3D: false,
  mouseHover: true,
  transparency: false,
});

// The options text of a set of flags; the default flags give the empty text.
export function applyAutoloadOptions(flags) {
  const { display360, display2D, display3D, mouseHover, transparency } = flags;
  const tokens = [];
  if (display360 && display2D && display3D) tokens.push('DISPLAYALL');
  else if (!display360 && !display2D && !display3D) tokens.push('NODISPLAYALL');
  else {
    if (!display360) tokens.push('NODISPLAY360');
    if (display2D) tokens.push('DISPLAY2D');
    if (display3D) tokens.push('DISPLAY3D');
  }
  if (!mouseHover) tokens.push('NOMOUSEHOVER');
  if (transparency) tokens.push('DISPLAY_TRANSP');
  return tokens.join(' & ');
}

const TOKEN_EFFECTS = {
  DISPLAYALL: (flags, on) => Object.assign(flags, { display360: on, display2D: on, display3D: on }),
  DISPLAY360: (flags, on) => Object.assign(flags, { display360: on }),
  DISPLAY2D: (flags, on) => Object.assign(flags, { display2D: on }),
  DISPLAY3D: (flags, on) => Object.assign(flags, { display3D: on }),
  MOUSEHOVER: (flags, on) => Object.assign(flags, { mouseHover: on }),
  DISPLAY_TRANSP: (flags, on) =>
    Object.assign(flags, on ? { transparency: true } : { transparency: false, mouseHover: false }),
  BEHAVIOR_HOVERED_ONLY: (flags) => Object.assign(flags, { transparency: true, mouseHover: true }),
};

// The flags of an options text: the defaults, then each "&"-separated token in order; a token
// beginning with "NO" switches its flag off; unknown tokens are ignored.
export function readAutoloadOptions(text) {
  const flags = { ...AUTOLOAD_DEFAULTS };
  for (const token of String(text ?? '')
    .split('&')
    .map((piece) => piece.trim())) {
    const on = !token.startsWith('NO');
    const name = on ? token : token.slice(2);
    if (Object.hasOwn(TOKEN_EFFECTS, name)) TOKEN_EFFECTS[name](flags, on);
  }
  return flags;
}

// Access modes of a library resource (the third field of its line).
export const ACCESS_MODE = Object.freeze({ READ_ONLY: 'READ_ONLY', DEFAULT_WRITE: 'DEFAULT_WRITE' });

// A resource without mode is shown as default write.
export const shownAccessMode = (mode) =>
  mode === ACCESS_MODE.READ_ONLY ? ACCESS_MODE.READ_ONLY : ACCESS_MODE.DEFAULT_WRITE;

// The mode after a toggle: none → read only; read only ↔ default write.
export const nextAccessMode = (mode) =>
  mode === ACCESS_MODE.READ_ONLY ? ACCESS_MODE.DEFAULT_WRITE : ACCESS_MODE.READ_ONLY;
