// A shared file's digest stands for its text: equal texts give one digest whatever strings hold
// them, and a change anywhere gives another.
import { expect, test } from 'vitest';
import { textDigest } from '../src/utils/textDigest.js';

const FILE = JSON.stringify(
  { version: '1.2', projects: [{ name: 'Lyon dépôt', positions: [[45.76, 4.83]] }] },
  null,
  '\t',
);

test.each([
  ['the same text built in pieces', FILE, FILE.slice(0, 17) + FILE.slice(17)],
  ['a copy of an odd length', `${FILE}x`, [...FILE, 'x'].join('')],
  ['the empty text', '', String()],
])('%s gives the same digest', (_, text, same) => {
  expect(textDigest(same)).toBe(textDigest(text));
});

test.each([
  ['a unit changed at the start', FILE, `[${FILE.slice(1)}`],
  ['a unit changed in the middle', FILE, FILE.replace('45.76', '45.77')],
  ['a last unit of an odd length', 'abc', 'abd'],
  ['two units swapped', FILE, FILE.replace('Lyon', 'Lnyo')],
  ['a unit added at the end', FILE, `${FILE}\n`],
  ['a NUL added at the end', 'ab', 'ab\0'],
  ['a NUL in place of the end', 'a', 'a\0'],
  ['the empty text and a NUL', '', '\0'],
  ['an accent written otherwise', 'dépôt', 'de\u0301po\u0302t'],
  ['another character of one surrogate pair', '\u{1F5FA}', '\u{1F5FB}'],
  ['the same words in another order', '{"a": 1, "b": 2}', '{"b": 2, "a": 1}'],
])('%s gives another digest', (_, text, other) => {
  expect(textDigest(other)).not.toBe(textDigest(text));
});

test('any one unit changed anywhere in a text is always told apart', () => {
  const base = textDigest(FILE);
  for (let at = 0; at < FILE.length; at++) {
    for (const unit of [0, 1, 0x20, 0xe9, 0xd83d, 0xffff]) {
      if (FILE.charCodeAt(at) === unit) continue;
      const changed = FILE.slice(0, at) + String.fromCharCode(unit) + FILE.slice(at + 1);
      expect(textDigest(changed)).not.toBe(base);
    }
  }
});
