// Files read by the pages: shared files as JSON, and the test that tells a missing file from one
// that could not be read.
import { checkPathExist, readFile } from './system.js';

// Rejects when the file cannot be read or is not JSON.
export async function readFileIntoJson(filePath) {
  return JSON.parse(await readFile(filePath));
}

// After a failed read: true only when there is no file at all. A failed existence test counts as a
// file being there, so a file that exists is never taken for a missing one and written over.
export async function isMissingFile(filePath) {
  return !(await checkPathExist(filePath).catch(() => true));
}
