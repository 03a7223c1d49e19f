import { expect, test } from 'vitest';
import { execLabel, execOptionLabel } from '../../src/projects/execLabels.js';

const t = (key) => `<${key}>`;

test.each([
  ['a named executable', { name: 'Custom', version: '1.2' }, false, 'Korvel — Custom'],
  ['an unnamed executable', { name: '', version: '1.2' }, false, 'Korvel (1.2)'],
  ['a name that is absent', { version: '1.2' }, false, 'Korvel (1.2)'],
  ['nothing selected', null, false, 'Korvel (<executable.available.mul.not>)'],
  ['the create form', { name: '', version: '1.2' }, true, '<button.project.create> Korvel (1.2)'],
])('label with %s', (_, selected, create, expected) => {
  expect(execLabel(t, 'Korvel', selected, create)).toBe(expected);
});

test.each([
  [{ name: 'Custom', version: '1.2' }, 'Korvel — Custom (1.2)'],
  [{ name: '', version: '1.2' }, 'Korvel (1.2)'],
])('option line of %j', (exec, expected) => {
  expect(execOptionLabel('Korvel', exec)).toBe(expected);
});
