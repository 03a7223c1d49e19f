// The libraries files: where they are, reading their values, writing them back, and the user
// variables the panel copies.
import { LIBRARY_PARAMS } from './libraryParams.js';
import { path } from '../../utils/apis.js';
import { readConfValues } from '../../utils/confFiles.js';
import { writeLibraryFile } from '../../utils/confWriters.js';
import { consoleOut, CONSOLE_TYPE } from '../../utils/console.js';
import { getLibrariesFiles, getLibrariesFolder } from '../../utils/system.js';

export async function getLibrariesConfig() {
  const folder = await getLibrariesFolder();
  const files = await getLibrariesFiles();
  const withPaths = await Promise.all(
    files.map(async (file) => ({ ...file, path: await path.join(folder, file.filename) })),
  );
  return [LIBRARY_PARAMS, withPaths];
}

// The files and the values they hold now (a missing file holds none).
export async function loadLibraries() {
  const [table, files] = await getLibrariesConfig();
  return { files, values: await readConfValues(files, table) };
}

// Each file in order, each reported by the writer; true when both were written.
export async function saveLibraries(files, values) {
  let saved = true;
  for (const file of files) saved = (await writeLibraryFile(file, LIBRARY_PARAMS, values)) && saved;
  return saved;
}

export async function copyUserVariable(variable) {
  try {
    await navigator.clipboard.writeText(variable);
  } catch (err) {
    consoleOut(`The user variable ${variable} could not be copied: ${err}`, CONSOLE_TYPE.ERR, true, true);
    return;
  }
  consoleOut('User variable copied', CONSOLE_TYPE.INF, false, true);
}
