import { get } from 'svelte/store';
import { expect, test, vi } from 'vitest';
import { position, project } from '../support/index.js';
import { IN_FLIGHT } from '../../src/stores/checkQueue.js';
import { settle } from '../stores/fresh.js';
import { EXPORTED, GOLDEN_EXPORT } from './exportSample.js';
import { renderSettings } from './render.js';

const goldenText = new TextDecoder('windows-1252').decode(GOLDEN_EXPORT);

const CRLF = { eol: '\r\n' };

async function withProjects(list, options = {}) {
  const rendered = await renderSettings(undefined, { platform: CRLF, ...options });
  rendered.projects.addProjects(list);
  await settle();
  return rendered;
}

test('the export of two projects is the golden file: ";" between cells, CR LF between lines', async () => {
  const { imports } = await withProjects(EXPORTED);
  expect(imports.jsonToCSV()).toBe(goldenText);
});

test('without a project the export holds the five column names alone', async () => {
  const { imports } = await withProjects([]);
  expect(imports.jsonToCSV()).toBe('name;diskpath;path;posgeo;posimg');
});

test.each([
  ['a cancelled save dialog writes nothing', null, true, [], []],
  ['a written file is reported', '/out/p.csv', true, ['Projects exported to /out/p.csv'], []],
  [
    'a refused write is reported as a failure',
    '/out/p.csv',
    false,
    [],
    ['The projects could not be exported to /out/p.csv'],
  ],
])('export: %s', async (_, chosen, answer, infos, errors) => {
  const { imports, calls, spies } = await withProjects(EXPORTED, {
    answers: { 'dialog.save': chosen, write_file: answer },
  });
  await imports.saveCSV();
  const writes = calls.filter(([cmd]) => cmd === 'write_file');
  expect(writes).toEqual(chosen ? [['write_file', { filePath: chosen, content: goldenText }]] : []);
  expect(spies.INF.mock.calls.map(([msg]) => msg)).toEqual(infos);
  expect(spies.ERR.mock.calls.map(([msg]) => msg)).toEqual(errors);
});

const record = (fields) => ({ name: '', diskpath: '', path: '', positions: [], attributes: {}, ...fields });
const geo = (a, b) => position('geographic', a, b);
const img = (a, b) => position('image', a, b);

test.each([
  ['";" in the first line separates at ";"', 'name;diskpath\nA;C:\\A', [record({ name: 'A', diskpath: 'C:\\A' })]],
  [
    'a first line without ";" separates at TAB',
    'name\tfloor\nA;x\t1',
    [record({ name: 'A;x', attributes: { floor: '1' } })],
  ],
  [
    'column names are read in any case',
    'NAME;DiskPath;Floor\nA;D;3',
    [record({ name: 'A', diskpath: 'D', attributes: { floor: '3' } })],
  ],
  [
    'columns in any order, CR LF lines, the text trimmed',
    '\r\nfloor;name\r\n1;A\r\n2;B\r\n\r\n',
    [record({ name: 'A', attributes: { floor: '1' } }), record({ name: 'B', attributes: { floor: '2' } })],
  ],
  [
    'a short line reads its missing cells as empty',
    'name;path;posgeo;room\nA;X',
    [record({ name: 'A', path: 'X', attributes: { room: '' } })],
  ],
  ['a row without name is skipped', 'name;path\n;X\nB;Y', [record({ name: 'B', path: 'Y' })]],
  [
    'positions in the order of their columns',
    'name;posimg;posgeo\nA;10,20;45.5,-4.25',
    [record({ name: 'A', positions: [img(10, 20), geo(45.5, -4.25)] })],
  ],
  ['an image position is in whole pixels', 'name;posimg\nA;10.7,20', [record({ name: 'A', positions: [img(10, 20)] })]],
  ['"abc,4" gives no position', 'name;posgeo\nA;abc,4', [record({ name: 'A' })]],
  ['an empty part gives no position', 'name;posgeo\nA;,4', [record({ name: 'A' })]],
  ['three parts give no position', 'name;posimg\nA;10,20,30', [record({ name: 'A' })]],
  ['a hexadecimal part gives no position', 'name;posgeo;posimg\nA;0x10,5;0x10,5', [record({ name: 'A' })]],
  ['an exponent gives no position', 'name;posgeo;posimg\nA;1e3,2;2,1E3', [record({ name: 'A' })]],
  ['two decimal points give no position', 'name;posgeo\nA;1.2.3,4', [record({ name: 'A' })]],
  ['a blank around a part gives no position', 'name;posgeo;posimg\nA;45.5, 4.25; 10,20', [record({ name: 'A' })]],
  [
    'a sign, digits and one decimal point are a position',
    'name;posgeo;posimg\nA;+45.,-.5;-10.9,+20',
    [record({ name: 'A', positions: [geo(45, -0.5), img(-10, 20)] })],
  ],
  [
    'columns whose names differ only by case keep their names as written',
    'name;Agence;agence;FLOOR;Name\nA;N;n;3;x',
    [record({ name: 'A', attributes: { Agence: 'N', agence: 'n', floor: '3', Name: 'x' } })],
  ],
  [
    'cells are not trimmed',
    'name;room\n A ; b \nB;c',
    [record({ name: ' A ', attributes: { room: ' b ' } }), record({ name: 'B', attributes: { room: 'c' } })],
  ],
  ['only the column names give no record', 'name;diskpath', []],
])('CSV import: %s', async (_, text, expected) => {
  const { imports } = await renderSettings(undefined);
  expect(imports.csvTextToJson(text)).toEqual(expected);
});

test.each([
  ['a file without a name column', 'diskpath;path\nC:\\A;X'],
  ['an empty file', ''],
])('CSV import refuses %s', async (_, text) => {
  const { imports } = await renderSettings(undefined);
  expect(() => imports.csvTextToJson(text)).toThrow('The CSV file has no column name');
});

test.each([
  ['a refused file shows its alert', () => 'path\nX', 'ALR', 'The CSV file has no column name'],
  [
    'an unreadable file shows the reason',
    () => Promise.reject('Could not open file : gone'),
    'ERR',
    'The CSV file /in/p.csv could not be read: Could not open file : gone',
  ],
])('choosing a CSV: %s and gives no records', async (_, read, level, message) => {
  const { imports, spies } = await renderSettings(undefined, {
    answers: { 'dialog.open': '/in/p.csv', read_file: read },
  });
  expect(await imports.chooseCSVRecords()).toBe(null);
  expect(spies[level].mock.calls.map(([msg]) => msg)).toEqual([message]);
});

test('an export imported back gives the same projects, attributes and categories', async () => {
  const sample = [
    EXPORTED[0],
    project({ name: 'Delta', diskpath: 'E:\\Delta', path: 'Sud', attributes: { floor: '', room: 'R' } }),
  ];
  const { imports, projects, categories, store } = await withProjects(sample, {
    answers: { compute_root_path: ({ path }) => path },
  });
  categories.initCategories(['Nord/Ouvrages', 'Sud']);
  const before = store.getProjectsToSave();
  const categoriesBefore = [...get(categories.categories)].sort();
  const text = imports.jsonToCSV();

  projects.addProjects([project({ name: 'Gone', path: 'Old/Place' })]);
  const { all } = await imports.checkProjects(imports.csvTextToJson(text));
  await imports.validateCSV(all);
  expect(store.getProjectsToSave()).toEqual(before);
  expect([...get(categories.categories)].sort()).toEqual(categoriesBefore);
  expect(categoriesBefore).toEqual(['Nord', 'Nord/Ouvrages', 'Sud']);
});

test.each([
  ['the lower-case name first', { agence: 'Agence Nord', Agence: 'N' }],
  ['the capitalised name first', { Agence: 'N', agence: 'Agence Nord' }],
  ['a name beside the name column', { Name: 'Pont', NAME: '' }],
])('an export imported back keeps attributes whose names differ only by case: %s', async (_, attributes) => {
  const sample = [
    project({ name: 'Pont', diskpath: 'D:\\Pont', attributes }),
    project({
      name: 'Quai',
      diskpath: 'D:\\Quai',
      attributes: Object.fromEntries(Object.keys(attributes).map((k) => [k, ''])),
    }),
  ];
  const { imports, store } = await withProjects(sample, { answers: { compute_root_path: ({ path }) => path } });
  const before = store.getProjectsToSave();
  const { all } = await imports.checkProjects(imports.csvTextToJson(imports.jsonToCSV()));
  await imports.validateCSV(all);
  expect(store.getProjectsToSave()).toEqual(before);
});

// 1,200 records: three slices, with the page's own tasks run in between; the list of projects is
// never announced half built (only whole, once added and once checked), and ends with every record
// and the attribute names of the first.
test('a large CSV import lets the page run between its slices and announces only the whole list', async () => {
  const { imports, projects } = await withProjects([project({ name: 'Gone', path: 'Old' })], {
    answers: { compute_root_path: ({ path }) => path },
  });
  const records = Array.from({ length: 1200 }, (_, i) => ({
    ...project({ name: `P${i}`, path: `Lot ${i % 3}` }),
    attributes: i === 0 ? { floor: '1' } : { floor: String(i), room: 'x' },
  }));
  const announced = [];
  const unsubscribe = projects.projects.subscribe((list) => announced.push(list.length));
  const seen = [];
  const ticking = setInterval(() => seen.push(announced.at(-1)), 0);
  await imports.validateCSV(records);
  clearInterval(ticking);
  await settle();
  unsubscribe();
  expect(seen.length).toBeGreaterThanOrEqual(2);
  expect(new Set(announced.filter((count) => count > 1))).toEqual(new Set([1200]));
  const saved = get(projects.projects);
  expect(saved.map((record) => record.name)).toEqual(records.map((record) => record.name));
  expect(saved.at(-1).attributes).toEqual({ floor: '1199' });
});

// Imported projects whose checks answer only when told: no more than the queue's limit are in flight
// at a time, and their answers are announced once, when the last is in; a rename meanwhile is
// announced at once.
test('the checks of an imported file run a bounded number at a time and are announced once all have answered', async () => {
  const waiting = [];
  const { imports, projects } = await withProjects([], {
    answers: { find_project_file: () => new Promise((resolve) => waiting.push(resolve)) },
  });
  const records = Array.from({ length: IN_FLIGHT + 44 }, (_, i) =>
    project({ name: `P${i}`, diskpath: `<PROJECTS>\\P${i}` }),
  );
  await imports.validateCSV(records);
  await settle();
  const announced = [];
  const unsubscribe = projects.projects.subscribe((list) => announced.push(list.map((record) => record.name)));
  // The checks that waited start a slice more each frame, never more than the limit at once.
  const answer = async (count) => {
    await vi.waitFor(() => expect(waiting.length).toBeGreaterThanOrEqual(count), { timeout: 5000 });
    expect(waiting).toHaveLength(count);
    waiting.splice(0).forEach((resolve) => resolve(null));
    await settle();
  };
  await answer(IN_FLIGHT);
  projects.getProjectStore(0).update((record) => ({ ...record, name: 'Renamed' }));
  await settle();
  expect(announced.map((names) => names[0])).toEqual(['P0', 'Renamed']);
  expect(get(projects.getProjectStore(1)).checking).toBe(false);
  await answer(44);
  unsubscribe();
  expect(announced).toHaveLength(3);
  expect(get(projects.projects).map((record) => record.checking)).toEqual(records.map(() => false));
});

test('coordinates too small or too large for plain String() are exported in decimal notation and read back', async () => {
  const positions = [geo(1e-7, -1.5e-7), img(1e21, -3)];
  const { imports } = await withProjects([project({ name: 'A', positions })]);
  const text = imports.jsonToCSV();
  expect(text.split('\r\n')[1].split(';').slice(3)).toEqual(['0.0000001,-0.00000015', '1000000000000000000000,-3']);
  expect(imports.csvTextToJson(text)[0].positions).toEqual(positions);
});
