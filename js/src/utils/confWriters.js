// Writing KEY::VALUE configuration files: the written text of each key, the merge into a file's
// current text (unknown lines survive), the whole rewrite, the libraries files and the default
// files of an application.
import { get } from 'svelte/store';
import { path } from './apis.js';
import { paramsForApp, PARAM_TYPE } from './configParams.js';
import { autoloadOptions, elementLine, getLineValue, SEPARATOR } from './confFiles.js';
import { consoleOut, CONSOLE_TYPE } from './console.js';
import { isMissingFile } from './files.js';
import { checkPathExist, getAppConfigFiles, getAppConfigPath, readFile, writeFile } from './system.js';
import { t } from './translation/i18n.js';

const TRUE_FORMS = ['1', 'true', 1, true];
const isNumberType = (type) => type === PARAM_TYPE.INTEGER || type === PARAM_TYPE.FLOAT;

// A default that is a translation key becomes its text in the current language; any other
// default is used unchanged, with its type (a list as a copy, which the editor may change).
export function defaultValueOf(descriptor) {
  const value = descriptor.defaultValue;
  if (Array.isArray(value)) return [...value];
  return typeof value === 'string' ? get(t)(value, {}, true) : value;
}

// The key's value, or its default when it has none (an empty number field has none).
function currentOrDefault(descriptor, value) {
  const none = value === undefined || value === null || (value === '' && isNumberType(descriptor.type));
  return none ? defaultValueOf(descriptor) : value;
}

const WRITTEN = {
  [PARAM_TYPE.BOOLEAN_NBR]: (s) => (TRUE_FORMS.includes(s) ? '1' : '0'),
  [PARAM_TYPE.BOOLEAN_LTR]: (s) => (TRUE_FORMS.includes(s) ? 'true' : 'false'),
  [PARAM_TYPE.INTEGER]: (s, descriptor) => String(getLineValue(descriptor, s)),
  [PARAM_TYPE.FLOAT]: (s, descriptor) => String(getLineValue(descriptor, s)),
};

// One line per element, each ended by LF; an AUTOLOAD_FILES element with options gets them as
// third field.
function listText(key, list, options) {
  return list
    .map((element) => `${elementLine(key, element, key === 'AUTOLOAD_FILES' ? options.get(element) : undefined)}\n`)
    .join('');
}

// Each key of the table → its written text, in table order.
export function listLinesToUpdate(values, table, options = get(autoloadOptions)) {
  return new Map(
    Object.entries(table).map(([key, descriptor]) => {
      const s = currentOrDefault(descriptor, values[key]);
      if (Array.isArray(s)) return [key, listText(key, s, options)];
      const written = WRITTEN[descriptor.type];
      return [key, `${key}${SEPARATOR}${written ? written(s, descriptor) : (s ?? '')}`];
    }),
  );
}

const keysOfFile = (table, fileName) => Object.keys(table).filter((key) => table[key].file === fileName);

// The current lines with each key line of the file replaced by its key's text at its first place
// and dropped at any later one; the other lines kept trimmed, except lines empty as they stand.
// Also gives the keys the file did not hold.
export function editExistingLines(currentText, fileKeys, texts) {
  const pending = new Set(fileKeys);
  const lines = [];
  for (const line of currentText.split('\n')) {
    const key = line.includes(SEPARATOR) ? line.split(SEPARATOR)[0].trim() : undefined;
    if (key !== undefined && fileKeys.includes(key)) {
      if (!pending.delete(key)) continue;
      const text = texts.get(key);
      if (text !== '') lines.push(text.trim());
    } else if (line !== '') {
      lines.push(line.trim());
    }
  }
  return { lines, pending: fileKeys.filter((key) => pending.has(key)) };
}

// The merged text: the edited lines, then each key still pending that has something to say.
export function mergeText(currentText, fileKeys, texts) {
  const { lines, pending } = editExistingLines(currentText, fileKeys, texts);
  for (const key of pending) {
    const text = texts.get(key).trim();
    if (text !== '' && !text.endsWith(SEPARATOR)) lines.push(text);
  }
  return lines.join('\n');
}

// The whole new text of a rewritten file: the file's keys in table order.
export function rewriteText(fileKeys, texts) {
  return fileKeys
    .map((key) => texts.get(key).trim())
    .filter((text) => text !== '')
    .join('\n');
}

const errorText = (err) => (err instanceof Error ? err.message : String(err));

// A write refused before it ran (a path that is no text) is a failure like any other.
async function writeText(filePath, content) {
  return (await writeFile(filePath, content).catch(() => false)) === true;
}

function reportSave(configFile, saved) {
  if (saved) consoleOut(`File ${configFile.name} saved`, CONSOLE_TYPE.INF, true, true);
  else consoleOut('Impossible to save files changes', CONSOLE_TYPE.ALR);
}

// The current text of a file to merge into: a file that does not exist is empty; any other
// failure is thrown, so that the file is left as it is.
async function currentText(filePath) {
  try {
    return await readFile(filePath);
  } catch (err) {
    if (!(await isMissingFile(filePath))) throw err;
    return '';
  }
}

// Writes one file of the editor, merged into its current text or rewritten whole, and reports.
export async function saveFileParams(configFile, table, values, merge) {
  const filePath = await configFile.path;
  const fileKeys = keysOfFile(table, configFile.name);
  const texts = listLinesToUpdate(values, table);
  let content;
  if (merge) {
    try {
      content = mergeText(await currentText(filePath), fileKeys, texts);
    } catch (err) {
      consoleOut(`Could not read ${filePath}, left unchanged: ${errorText(err)}`, CONSOLE_TYPE.ERR);
      reportSave(configFile, false);
      return false;
    }
  } else {
    content = rewriteText(fileKeys, texts);
  }
  const saved = await writeText(filePath, content);
  reportSave(configFile, saved);
  return saved;
}

// Resources: one line per non-empty element, with its access mode; a "||" list: one line.
function libraryLine(key, descriptor, value, options) {
  if (descriptor.delimiter === 'MULTI_KEY') {
    return (value ?? [])
      .filter((element) => element !== '')
      .map((element) => elementLine(key, element, options.get(element)));
  }
  if (descriptor.type === PARAM_TYPE.MULTI_FOLDERS) {
    return [`${key}${SEPARATOR}${(value ?? []).filter((element) => element !== '').join(descriptor.delimiter)}`];
  }
  return [`${key}${SEPARATOR}${value ?? ''}`];
}

// Rewrites one libraries file from the panel's values against the libraries table, and reports.
export async function writeLibraryFile(configFile, table, values) {
  const options = get(autoloadOptions);
  const lines = keysOfFile(table, configFile.name).flatMap((key) => libraryLine(key, table[key], values[key], options));
  const saved = await writeText(await configFile.path, lines.join('\n'));
  reportSave(configFile, saved);
  return saved;
}

// Writes an application's default files from its table's defaults into its default folder;
// true when every file was written. Reports nothing. Without a folder nothing is written, so no
// file lands beside the program. With `missingOnly`, a file that exists is left as it is.
export async function writeDefaultConfigFiles(appId, { missingOnly = false } = {}) {
  const table = paramsForApp(appId) ?? {};
  const texts = listLinesToUpdate({}, table, new Map());
  const folder = await getAppConfigPath(appId, null);
  if (typeof folder !== 'string' || folder === '') return false;
  let allWritten = true;
  for (const configFile of await getAppConfigFiles(appId)) {
    const filePath = await path.join(folder, configFile.filename);
    if (missingOnly && (await checkPathExist(filePath))) continue;
    const content = rewriteText(keysOfFile(table, configFile.name), texts);
    const fileWritten = await writeText(filePath, content);
    allWritten &&= fileWritten;
  }
  return allWritten;
}
