// Shared files as JSON.
import { readFile } from './system.js';

// Rejects when the file cannot be read or is not JSON.
export async function readFileIntoJson(filePath) {
  return JSON.parse(await readFile(filePath));
}
