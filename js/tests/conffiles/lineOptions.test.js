import { expect, test } from 'vitest';
import {
  applyAutoloadOptions,
  AUTOLOAD_DEFAULTS,
  nextAccessMode,
  readAutoloadOptions,
  shownAccessMode,
} from '../../src/utils/confFiles.js';

const FLAGS = Object.keys(AUTOLOAD_DEFAULTS);
const ALL_SETS = Array.from({ length: 2 ** FLAGS.length }, (_, bits) =>
  Object.fromEntries(FLAGS.map((flag, i) => [flag, Boolean(bits & (1 << i))])),
);

test('every one of the 32 flag sets survives writing then reading', () => {
  const texts = ALL_SETS.map(applyAutoloadOptions);
  expect(ALL_SETS.map((flags, i) => readAutoloadOptions(texts[i]))).toEqual(ALL_SETS);
  expect(new Set(texts).size).toBe(32);
});

const flags = (changes) => ({ ...AUTOLOAD_DEFAULTS, ...changes });

test.each([
  [AUTOLOAD_DEFAULTS, ''],
  [flags({ display360: false, display2D: true, transparency: true }), 'NODISPLAY360 & DISPLAY2D & DISPLAY_TRANSP'],
  [flags({ display2D: true, display3D: true }), 'DISPLAYALL'],
  [flags({ display360: false, mouseHover: false }), 'NODISPLAYALL & NOMOUSEHOVER'],
  [flags({ display3D: true }), 'DISPLAY3D'],
])('writes %o as %j', (set, text) => {
  expect(applyAutoloadOptions(set)).toBe(text);
});

test.each([
  ['', AUTOLOAD_DEFAULTS],
  [undefined, AUTOLOAD_DEFAULTS],
  ['NOMOUSEHOVER & DISPLAY_TRANSP', flags({ mouseHover: false, transparency: true })],
  ['DISPLAYALL&NODISPLAY2D', flags({ display2D: false, display3D: true })],
  ['NODISPLAY_TRANSP', flags({ mouseHover: false })],
  ['NOMOUSEHOVER & BEHAVIOR_HOVERED_ONLY', flags({ transparency: true })],
  [' DISPLAY3D & UNKNOWN & NO & NOTHING ', flags({ display3D: true })],
  ['display3d', AUTOLOAD_DEFAULTS],
])('reads %j', (text, expected) => {
  expect(readAutoloadOptions(text)).toEqual(expected);
});

test.each([
  [undefined, 'DEFAULT_WRITE', 'READ_ONLY'],
  ['', 'DEFAULT_WRITE', 'READ_ONLY'],
  ['READ_ONLY', 'READ_ONLY', 'DEFAULT_WRITE'],
  ['DEFAULT_WRITE', 'DEFAULT_WRITE', 'READ_ONLY'],
])('a resource with mode %j is shown %s and toggles to %s', (mode, shown, next) => {
  expect(shownAccessMode(mode)).toBe(shown);
  expect(nextAccessMode(mode)).toBe(next);
});
