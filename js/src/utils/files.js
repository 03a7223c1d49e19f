// Files read by the pages: JSON text within a nesting bound, and the test that tells a missing
// file from one that could not be read.
import { fs } from './apis.js';
import { checkPathExist, getParent } from './system.js';

export const MAX_JSON_DEPTH = 256;

const QUOTE = 0x22;
const BACKSLASH = 0x5c;
const OPEN_LIST = 0x5b;
const CLOSE_LIST = 0x5d;
const OPEN_OBJECT = 0x7b;
const CLOSE_OBJECT = 0x7d;

// Where the string that opens at `at` ends: its closing quote, or the text's end. A quote after an
// odd run of backslashes is escaped.
function stringEnd(text, at) {
  for (let end = text.indexOf('"', at + 1); end >= 0; end = text.indexOf('"', end + 1)) {
    let before = end - 1;
    while (text.charCodeAt(before) === BACKSLASH) before--;
    if ((end - before) % 2 === 1) return end;
  }
  return text.length;
}

// True when arrays and objects nest deeper than `limit`; one pass over the text, so a hostile file
// is refused before the parser recurses into it. Strings are skipped whole: most of a data file.
export function nestsDeeperThan(text, limit) {
  let depth = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c === QUOTE) i = stringEnd(text, i);
    else if (c === OPEN_LIST || c === OPEN_OBJECT) {
      if (++depth > limit) return true;
    } else if (c === CLOSE_LIST || c === CLOSE_OBJECT) depth--;
  }
  return false;
}

// Throws when the text is nested too deep or is not JSON.
export function parseJson(text) {
  if (nestsDeeperThan(text, MAX_JSON_DEPTH)) throw new Error(`nested deeper than ${MAX_JSON_DEPTH} levels`);
  return JSON.parse(text);
}

// A link, even one whose target is gone, is an entry of its folder.
async function listedInFolder(filePath) {
  const folder = await getParent(filePath).catch(() => null);
  if (!folder) return false;
  const name = filePath.split(/[\\/]/).at(-1);
  const entries = await fs.readDir(folder).catch(() => []);
  return Array.isArray(entries) && entries.some((entry) => entry?.name === name);
}

// After a failed read: true only when there is nothing at the path, not even a dangling link. A
// failed test counts as something being there, so a file is never taken for a missing one and
// written over.
export async function isMissingFile(filePath) {
  if (await checkPathExist(filePath).catch(() => true)) return false;
  return !(await listedInFolder(filePath));
}
