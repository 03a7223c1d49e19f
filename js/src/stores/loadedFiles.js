// The shared files as this page last read or wrote them, so that a save never replaces a file
// that another launcher changed meanwhile: it would silently drop that launcher's changes.
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { isMissingFile, parseJson } from '../utils/files.js';
import { readFile, writeFile } from '../utils/system.js';
import { savedTypeFault } from './savedTypes.js';

// The state of a file that does not exist.
export const MISSING = null;

// path -> the text this page loaded or wrote last, or MISSING.
const seen = new Map();

const errorText = (err) => (err instanceof Error ? err.message : String(err));

// The file's text now, or MISSING; rejects with the reason when it exists but cannot be read.
export async function textOnDisk(file) {
  try {
    return await readFile(file);
  } catch (err) {
    if (await isMissingFile(file)) return MISSING;
    throw new Error(errorText(err), { cause: err });
  }
}

// The object a shared file's text holds; throws with the reason when it cannot be taken as it is.
export function sharedContent(text) {
  const content = parseJson(text);
  if (typeof content !== 'object' || content === null || Array.isArray(content)) {
    throw new Error('not a JSON object');
  }
  const fault = savedTypeFault(content);
  if (fault) throw new Error(fault);
  return content;
}

// Reads a shared file for the load and keeps what it held.
export async function loadText(file) {
  const text = await textOnDisk(file);
  seen.set(file, text);
  return text;
}

// True when the file is no longer `expected` (what this page loaded, by default). A file this page
// never read is not compared; one that cannot be read any more counts as changed.
export async function changedOnDisk(file, expected = seen.get(file)) {
  if (expected === undefined) return false;
  return (await textOnDisk(file).catch(() => undefined)) !== expected;
}

export function reportChanged(file) {
  consoleOut(
    `The shared file ${file} was not saved: another NEX changed it since it was loaded; a reload gets the other changes`,
    CONSOLE_TYPE.ERR,
    true,
    true,
  );
}

// Writes `text` and, when the page's copy was `expected`, takes it as what the page now holds.
export async function writeShared(file, text, expected = seen.get(file)) {
  const written = (await writeFile(file, text).catch(() => false)) === true;
  if (written && (!seen.has(file) || seen.get(file) === expected)) seen.set(file, text);
  return written;
}
