// Projects in and out as CSV, and imported projects sorted against those the store holds.
// The CSV has no quoting: a cell is the raw value.
import { get } from 'svelte/store';
import { os } from '../../utils/apis.js';
import { consoleOut, CONSOLE_TYPE } from '../../utils/console.js';
import { computeRootPath, readFile, selectFileFromSystem, selectSavePath, writeFile } from '../../utils/system.js';
import { nextFrame } from '../../utils/nextFrame.js';
import { nextTask } from '../../utils/nextTask.js';
import { ownMember, setMember } from '../../utils/ownMembers.js';
import { t } from '../../utils/translation/i18n.js';
import { initCategories, removeCategory } from '../../stores/categories.store.js';
import { addProjectsInSlices, currentProjects, isRootPrefixed, resetDefaultTree } from '../../stores/projects.store.js';
import { getProjectsToSave } from '../../stores/savedForm.js';

export const FIXED_HEADERS = Object.freeze(['name', 'diskpath', 'path', 'posgeo', 'posimg']);
export const mandatoryHeaders = Object.freeze(['name']);
const WRITTEN_SEPARATOR = ';';
// The columns holding a field of the project as it stands; any other column is an attribute.
const FIELD_COLUMNS = Object.freeze(['name', 'diskpath', 'path']);
// The dialogs name the filter in the pages' language.
const csvFilters = () => [{ name: get(t)('file.csv'), extensions: ['csv'] }];

// The position columns and the kind of position each holds; an image position is in whole pixels.
const POSITION_COLUMNS = Object.freeze({
  posgeo: { type: 'geographic', number: (value) => value },
  posimg: { type: 'image', number: Math.trunc },
});

// A coordinate in plain decimal notation, the shortest that reads back as the same number: the
// import takes no exponent, which String() gives below 1e-6 and from 1e21.
function decimalText(number) {
  const text = String(number);
  const match = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (!match) return text;
  const [, sign, lead, rest = '', exponent] = match;
  const digits = lead + rest;
  const point = 1 + Number(exponent);
  if (point <= 0) return `${sign}0.${'0'.repeat(-point)}${digits}`;
  return sign + digits.padEnd(point, '0');
}

// The last position of `type` with exactly two coordinates, as "a,b"; else the empty text.
function positionCell(positions, type) {
  const found = (positions ?? []).filter((p) => p?.type === type && p.coordinates?.length === 2).at(-1);
  return found ? found.coordinates.map(decimalText).join(',') : '';
}

export function csvFormatter(headers, project) {
  return headers.map((header) => {
    if (Object.hasOwn(POSITION_COLUMNS, header)) return positionCell(project.positions, POSITION_COLUMNS[header].type);
    if (FIELD_COLUMNS.includes(header)) return project[header] ?? '';
    return ownMember(project.attributes, header) ?? '';
  });
}

export function jsonToCSV(list = getProjectsToSave()) {
  const headers = [...FIXED_HEADERS, ...Object.keys(list[0]?.attributes ?? {})];
  const lines = [headers, ...list.map((project) => csvFormatter(headers, project))];
  return lines.map((cells) => cells.join(WRITTEN_SEPARATOR)).join(os.EOL);
}

// Decimal notation only: a sign, digits, at most one decimal point. Number() alone would also
// read "0x10", "1e3" or " 5 ".
const DECIMAL = /^[+-]?(?:\d+\.?\d*|\.\d+)$/;

// The number a cell's part holds; none for anything that is not a decimal number.
function decimalNumber(text) {
  return DECIMAL.test(text) ? Number(text) : undefined;
}

function readPosition(column, cell) {
  const parts = cell.split(',');
  if (parts.length !== 2) return undefined;
  const numbers = parts.map(decimalNumber);
  if (numbers.includes(undefined)) return undefined;
  const { type, number } = POSITION_COLUMNS[column];
  return { type, coordinates: numbers.map(number) };
}

export function projectIsValid(headers, cells) {
  return mandatoryHeaders.every((header) => {
    const at = headers.indexOf(header);
    return at >= 0 && (cells[at] ?? '') !== '';
  });
}

export function jsonFormatter(headers, cells) {
  const record = { name: '', diskpath: '', path: '', positions: [], attributes: {} };
  headers.forEach((header, at) => {
    const cell = cells[at] ?? '';
    if (Object.hasOwn(POSITION_COLUMNS, header)) {
      const position = readPosition(header, cell);
      if (position) record.positions.push(position);
    } else if (FIELD_COLUMNS.includes(header)) {
      record[header] = cell;
    } else {
      setMember(record.attributes, header, cell);
    }
  });
  return record;
}

export const csvRowSplitter = (text) => text.split(/\r?\n/);
export const csvSplitter = (firstLine) => (firstLine.includes(';') ? ';' : '\t');

// Column names are read in any case, but attribute names may differ only by case: a column that
// shares its lower-cased name with another keeps its name as written, so an exported file reads
// back with every attribute.
function csvHeaders(names) {
  const lower = names.map((name) => name.toLowerCase());
  const shared = (name) => lower.indexOf(name) !== lower.lastIndexOf(name);
  return names.map((name, at) => (shared(lower[at]) ? name : lower[at]));
}

// A file the import refuses, with the reason the user is shown.
export class CsvRefused extends Error {}

// The lines of a CSV text after its column names, and the record a line gives (null for a line the
// import skips). Without a name column every record would be nameless and replace every project,
// so such a file is refused.
function csvReader(content) {
  const [first, ...rows] = csvRowSplitter(content.trim());
  const separator = csvSplitter(first);
  const headers = csvHeaders(first.split(separator));
  const missing = mandatoryHeaders.filter((header) => !headers.includes(header));
  if (missing.length) throw new CsvRefused(`The CSV file has no column ${missing.join(', ')}`);
  const record = (row) => {
    const cells = row.split(separator);
    return projectIsValid(headers, cells) ? jsonFormatter(headers, cells) : null;
  };
  return { rows, record };
}

// The project records of a CSV text.
export function csvTextToJson(content) {
  const { rows, record } = csvReader(content);
  return rows.map(record).filter((found) => found !== null);
}

// Lines read between two frames.
const READ_SLICE = 2000;

// The records of a CSV file, a slice of lines at a time with a frame drawn in between.
export async function csvToJson(file) {
  const { rows, record } = csvReader(await readFile(file));
  const records = [];
  for (let at = 0; at < rows.length; at += READ_SLICE) {
    if (at) await nextFrame();
    for (const row of rows.slice(at, at + READ_SLICE)) {
      const found = record(row);
      if (found !== null) records.push(found);
    }
  }
  return records;
}

// Every project and category replaced by the records'; the page keeps drawing while they are added.
export async function validateCSV(records) {
  removeCategory('', false);
  resetDefaultTree();
  await addProjectsInSlices(records);
  // The new projects and then the categories are each announced with the rows of every project: in
  // two turns.
  await nextTask();
  initCategories(records.map((record) => record.path).filter((path) => path));
}

// A folder already in root-prefixed form (as exported) is its own stored form, and its record is
// taken as it is: a file of thousands of rows asks the native side only for the others, and waits
// only for their answers (a promise for each of 20,000 records held the preview 80 ms).
async function inStoredForm(records) {
  const stored = [...records];
  const asked = [];
  records.forEach((record, at) => {
    if (isRootPrefixed(record.diskpath)) return;
    asked.push(computeRootPath(record.diskpath).then((diskpath) => (stored[at] = { ...record, diskpath })));
  });
  await Promise.all(asked);
  return stored;
}

// The records with their folders in stored form (all, in order), split into those the projects
// store does not hold yet and those it does.
export async function checkProjects(records) {
  const known = new Set(currentProjects().map((project) => project.diskpath));
  const stored = await inStoredForm(records);
  return {
    all: stored,
    fresh: stored.filter((record) => !known.has(record.diskpath)),
    known: stored.filter((record) => known.has(record.diskpath)),
  };
}

const errorText = (err) => (err instanceof Error ? err.message : String(err));

// Export of every project; the user is told whether the file was written.
export async function saveCSV() {
  const file = await selectSavePath(true, csvFilters());
  if (!file) return false;
  const written = (await writeFile(file, jsonToCSV()).catch(() => false)) === true;
  if (written) consoleOut(`Projects exported to ${file}`, CONSOLE_TYPE.INF, true, true);
  else consoleOut(`The projects could not be exported to ${file}`, CONSOLE_TYPE.ERR, true, true);
  return written;
}

// The records of a chosen CSV file, or null when none was chosen or it cannot be taken (the
// user is told why). `onChosen` is called once a file is chosen, before it is read.
export async function chooseCSVRecords(onChosen = () => {}) {
  const file = await selectFileFromSystem(true, csvFilters());
  if (!file) return null;
  onChosen(file);
  try {
    return await csvToJson(file);
  } catch (err) {
    if (err instanceof CsvRefused) consoleOut(err.message, CONSOLE_TYPE.ALR);
    else consoleOut(`The CSV file ${file} could not be read: ${errorText(err)}`, CONSOLE_TYPE.ERR, true, true);
    return null;
  }
}
