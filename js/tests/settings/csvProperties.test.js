// Properties of the CSV export and import on random projects and texts: an import never throws but
// its refusal, and an export reads back as the projects it wrote.
import fc from 'fast-check';
import { beforeAll, expect, test } from 'vitest';
import { CsvRefused, csvTextToJson, FIXED_HEADERS, jsonToCSV } from '../../src/settings/import/import.js';
import { connect } from '../support/index.js';

const RUNS = { numRuns: 200 };

beforeAll(async () => {
  await connect();
});

const tricky = fc.constantFrom('a', 'Z', 'é', '€', ' ', ',', ':', '/', '\\', '.', '-', '1', '<', '>');
const anyText = fc.string({ unit: fc.oneof(tricky, fc.constantFrom(';', '\t', '\n', '\r')), maxLength: 60 });
// What a cell can hold: the file has no quoting, so no separator and no line end; the import trims
// the whole text, so no white space around a cell either.
const cell = fc.string({ unit: tricky, maxLength: 12 }).filter((text) => text === text.trim());
// The import lower-cases header names; a name that differs from an earlier one only by case keeps
// its case. So lower-case names, then some of them again in upper case.
const attributeNames = fc
  .uniqueArray(
    fc
      .string({ unit: fc.constantFrom('a', 'b', 'é', '_', '1'), minLength: 1, maxLength: 6 })
      .filter((name) => !FIXED_HEADERS.includes(name)),
    { maxLength: 4 },
  )
  .chain((lower) => fc.subarray(lower).map((again) => [...lower, ...again.map((name) => name.toUpperCase())]));
const decimal = fc.double({ noNaN: true, noDefaultInfinity: true }).map((x) => x + 0);
const whole = fc.integer({ min: -1e6, max: 1e6 }).map((n) => n + 0);
const position = (type, number) => fc.record({ type: fc.constant(type), coordinates: fc.tuple(number, number) });

const projects = attributeNames.chain((names) =>
  fc.array(
    fc.record({
      name: cell.filter((text) => text !== ''),
      diskpath: cell,
      path: cell,
      attributes: fc
        .tuple(...names.map(() => cell))
        .map((cells) => Object.fromEntries(names.map((n, i) => [n, cells[i]]))),
      geographic: fc.option(position('geographic', decimal), { nil: undefined }),
      image: fc.option(position('image', whole), { nil: undefined }),
    }),
    { minLength: 1, maxLength: 6 },
  ),
);

const asSaved = ({ geographic, image, ...project }) => ({
  ...project,
  positions: [geographic, image].filter(Boolean),
});

test('any text is imported or refused for its missing name column, nothing else', () => {
  fc.assert(
    fc.property(
      fc.oneof(
        anyText,
        anyText.map((rows) => `name;diskpath\n${rows}`),
      ),
      (text) => {
        try {
          for (const record of csvTextToJson(text)) expect(record.name).not.toBe('');
        } catch (err) {
          expect(err).toBeInstanceOf(CsvRefused);
        }
      },
    ),
    RUNS,
  );
});

test('an export reads back as the projects it wrote', () => {
  fc.assert(
    fc.property(projects, (list) => {
      const saved = list.map(asSaved);
      expect(csvTextToJson(jsonToCSV(saved))).toEqual(saved);
    }),
    RUNS,
  );
});
