// The shared files as this page last read or wrote them, so that a save never replaces a file
// that another launcher changed meanwhile: it would silently drop that launcher's changes.
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { isMissingFile, parseJson } from '../utils/files.js';
import { readFile, writeFile } from '../utils/system.js';
import { textDigest } from '../utils/textDigest.js';
import { savedTypeFault } from './savedTypes.js';

// The state of a file that does not exist.
export const MISSING = null;

// What is kept of a file's text `text` (or MISSING): its digest, not the text.
export const fileState = (text) => (text === MISSING ? MISSING : textDigest(text));

// path -> the state of the text this page loaded or wrote last.
const seen = new Map();

const errorText = (err) => (err instanceof Error ? err.message : String(err));

// What `read` answers for the file, or MISSING; rejects with the reason when it exists but cannot
// be read.
async function onDisk(file, read) {
  try {
    return await read(file);
  } catch (err) {
    if (await isMissingFile(file)) return MISSING;
    throw new Error(errorText(err), { cause: err });
  }
}

// The file's text now, or MISSING.
export const textOnDisk = (file) => onDisk(file, readFile);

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

// The encoding the native side falls back on when a file is not UTF-8.
const FALLBACK_ENCODING = 'windows-1252';

// Starts the read of a shared file that `loadText` takes; a failure waits there to be reported.
export function startLoad(file) {
  const read = onDisk(file, (path) => readFile(path, true));
  read.catch(() => {});
  return read;
}

// Takes a shared file's read for the load (one started now by default) and keeps what it held. A
// file that was not UTF-8 is said by name: its accented letters may not read as they were meant,
// and a save writes them as shown.
export async function loadText(file, started = startLoad(file)) {
  const read = await started;
  const text = read === MISSING ? MISSING : read.text;
  if (read?.encoding === FALLBACK_ENCODING) {
    consoleOut(
      `The shared file ${file} was not UTF-8 and was read as windows-1252: check its accented letters before saving`,
      CONSOLE_TYPE.WRN,
      true,
      true,
    );
  }
  seen.set(file, fileState(text));
  return text;
}

// True when the file's state is no longer `expected` (what this page loaded, by default). A file
// this page never read is not compared; one that cannot be read any more counts as changed.
export async function changedOnDisk(file, expected = seen.get(file)) {
  if (expected === undefined) return false;
  const text = await textOnDisk(file).catch(() => undefined);
  return text === undefined || fileState(text) !== expected;
}

export function reportChanged(file) {
  consoleOut(
    `The shared file ${file} was not saved: another NEX changed it since it was loaded; a reload gets the other changes`,
    CONSOLE_TYPE.ERR,
    true,
    true,
  );
}

// Writes `text` and, when the page's copy was in state `expected`, takes it as what the page now
// holds.
export async function writeShared(file, text, expected = seen.get(file)) {
  const written = (await writeFile(file, text).catch(() => false)) === true;
  if (written && (!seen.has(file) || seen.get(file) === expected)) seen.set(file, fileState(text));
  return written;
}
