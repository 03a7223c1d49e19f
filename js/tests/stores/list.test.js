import { expect, test } from 'vitest';
import { parseKvuserDate } from '../../src/utils/kvuserDate.js';
import { processList, unique } from '../../src/utils/list.js';

test('unique keeps first occurrences in order', () => {
  expect(unique(['b', 'a', 'b', 'c', 'a'])).toEqual(['b', 'a', 'c']);
});

test.each([
  ['not a list', 'abc', undefined, undefined, undefined, []],
  ['everything by default', [3, 1, 2], undefined, undefined, undefined, [3, 1, 2]],
  ['filtered, sorted, cut', [5, 1, 4, 2, 3], (n) => n > 1, (x, y) => x - y, 2, [2, 3]],
])('processList: %s', (_, list, filter, sorting, limit, result) => {
  expect(processList(list, filter, sorting, limit)).toEqual(result);
});

test.each([
  ['2025-03-14T09:30:00', new Date(2025, 2, 14, 9, 30).getTime()],
  ['2025-03-14T09:30:00.1234567', new Date(2025, 2, 14, 9, 30, 0, 123).getTime()],
  ['2025-03-14T09:30:00Z', Date.UTC(2025, 2, 14, 9, 30)],
  ['2025-03-14T09:30:00+01:00', Date.UTC(2025, 2, 14, 8, 30)],
  ['14/03/2025 09:30:05', new Date(2025, 2, 14, 9, 30, 5).getTime()],
  ['14/03/2025', new Date(2025, 2, 14).getTime()],
  ['31/02/2025 10:00:00', null],
  ['2025-13-01T00:00:00', null],
  ['yesterday', null],
  ['', null],
  [null, null],
])('a per-user date %j', (text, millis) => {
  expect(parseKvuserDate(text)).toBe(millis);
});
