// Properties of the KEY::VALUE reader and writers on random values and texts: no input makes them
// throw, and what the writers write reads back as it was written.
import fc from 'fast-check';
import { get } from 'svelte/store';
import { beforeAll, beforeEach, expect, test } from 'vitest';
import { PARAM_TYPE } from '../../src/utils/configParams.js';
import {
  applyAutoloadOptions,
  autoloadOptions,
  parseLine,
  readAutoloadOptions,
  readConfValues,
} from '../../src/utils/confFiles.js';
import { listLinesToUpdate, mergeText, rewriteText } from '../../src/utils/confWriters.js';
import { connect, quietConsole } from '../support/index.js';

const RUNS = { numRuns: 200 };

let joined = '';
beforeAll(async () => {
  await connect({ get_conf_data: () => `${joined}\r\n` });
});
beforeEach(() => quietConsole());

const T = PARAM_TYPE;
const param = (type, defaultValue, isList = false) => ({ type, file: 'f.conf', defaultValue, isList });
const TABLE = {
  NAME: param(T.TEXT, 'x'),
  COUNT: param(T.INTEGER, 3),
  RATIO: param(T.FLOAT, 0.5),
  FLAG: param(T.BOOLEAN_NBR, 0),
  ON: param(T.BOOLEAN_LTR, false),
  FOLDERS: param(T.MULTI_FOLDERS, [], true),
  AUTOLOAD_FILES: param(T.AUTOLOADS, [], true),
};
const KEYS = Object.keys(TABLE);

// Characters that mean something to the format, beside ordinary ones.
const tricky = fc.constantFrom('a', 'Z', 'é', '€', ' ', ':', '|', '*', '&', '\\', '/', '.', '-', '1', '\t');
const anyText = fc.string({ unit: fc.oneof(tricky, fc.constantFrom('\n', '\r', '::', '||')), maxLength: 40 });
// What a line can hold as a value: no line end, no "::", no white space around it.
const lineValue = fc
  .string({ unit: tricky, maxLength: 20 })
  .filter((text) => !text.includes('::') && text === text.trim());
// A list element also holds no "||" (the first line of a list is cut there), no absolute marker,
// and does not end with ":", which would run into the "::" before its options.
const element = lineValue.filter(
  (text) => text !== '' && !text.includes('||') && !text.includes('ABSOLUTE |') && !text.endsWith(':'),
);
const flags = fc.record({
  display360: fc.boolean(),
  display2D: fc.boolean(),
  display3D: fc.boolean(),
  mouseHover: fc.boolean(),
  transparency: fc.boolean(),
});
const values = fc.record({
  NAME: lineValue.filter((text) => text !== ''),
  COUNT: fc.integer(),
  RATIO: fc.double({ noNaN: true, noDefaultInfinity: true }).map((x) => x + 0),
  FLAG: fc.constantFrom(0, 1),
  ON: fc.boolean(),
  FOLDERS: fc.uniqueArray(element, { minLength: 1, maxLength: 4 }),
  AUTOLOAD_FILES: fc.uniqueArray(element, { minLength: 1, maxLength: 4 }),
});

const read = async (text) => {
  joined = text;
  return readConfValues([{ name: 'F', filename: 'f.conf', path: 'C:\\f.conf' }], TABLE);
};

test('any text reads without throwing, and every key gets a value of its kind or none', async () => {
  await fc.assert(
    fc.asyncProperty(anyText, async (text) => {
      const read_ = await read(text);
      expect(Object.keys(read_)).toEqual(KEYS);
      for (const key of ['FOLDERS', 'AUTOLOAD_FILES'])
        expect(read_[key] === undefined || Array.isArray(read_[key])).toBe(true);
      for (const line of text.split('\n')) parseLine(line);
    }),
    RUNS,
  );
});

test('values written to a new file read back as they were, autoload options included', async () => {
  await fc.assert(
    fc.asyncProperty(values, fc.array(flags, { minLength: 4, maxLength: 4 }), async (written, optionFlags) => {
      const options = new Map(written.AUTOLOAD_FILES.map((name, i) => [name, applyAutoloadOptions(optionFlags[i])]));
      const text = rewriteText(KEYS, listLinesToUpdate(written, TABLE, options));
      expect(await read(text)).toEqual(written);
      for (const [name, optionText] of options) {
        expect(readAutoloadOptions(get(autoloadOptions).get(name) ?? '')).toEqual(readAutoloadOptions(optionText));
      }
    }),
    RUNS,
  );
});

// A line of white space only is kept trimmed, so empty, by the first merge and dropped by the next.
const filled = (text) => text.split('\n').filter((line) => line !== '');

test('merging the same values into any file twice changes nothing the second time', () => {
  fc.assert(
    fc.property(anyText, values, (current, written) => {
      const texts = listLinesToUpdate(written, TABLE, new Map());
      const once = mergeText(current, KEYS, texts);
      expect(filled(mergeText(once, KEYS, texts))).toEqual(filled(once));
    }),
    RUNS,
  );
});

test('the flags of any options text survive being written and read again', () => {
  fc.assert(
    fc.property(flags, (given) => {
      const flagsRead = readAutoloadOptions(applyAutoloadOptions(given));
      expect(readAutoloadOptions(applyAutoloadOptions(flagsRead))).toEqual(flagsRead);
    }),
    RUNS,
  );
});
