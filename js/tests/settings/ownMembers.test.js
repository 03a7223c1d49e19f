// CSV cells and attribute edits name members after the user's data: one named "__proto__" is a
// member like any other, read only where the project has it and written as its own.
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import { freshStores } from '../stores/fresh.js';

const headers = ['name', 'diskpath', 'path', 'posgeo', 'posimg', '__proto__', 'lot'];

test.each([
  ['a project without the attribute exports an empty cell', { lot: '1' }, ['', '1']],
  ['a project with it exports its value', JSON.parse('{"__proto__": "Nord", "lot": "2"}'), ['Nord', '2']],
])('%s', async (_, attributes, cells) => {
  const { csvFormatter } = await import('../../src/settings/import/import.js');
  const row = csvFormatter(headers, { name: 'P', diskpath: 'D', path: '', positions: [], attributes });
  expect(row.slice(5)).toEqual(cells);
});

test('an imported "__proto__" column and an added "__proto__" attribute are own members', async () => {
  const m = await freshStores({ find_project_file: () => null, find_kvuser_for_project: () => null });
  const { jsonFormatter } = await import('../../src/settings/import/import.js');
  const { addAttributeToProjects } = await import('../../src/settings/projects/attributeActions.js');
  const record = jsonFormatter(headers, ['P', 'D', '', '', '', 'Nord', '2']);
  expect(JSON.stringify(record.attributes)).toBe('{"__proto__":"Nord","lot":"2"}');
  m.projects.addProjects([{ name: 'Q', diskpath: 'E', path: '', attributes: { lot: '3' }, positions: [] }]);
  addAttributeToProjects('__proto__');
  expect(JSON.stringify(get(m.projects.PROJECTS[0]).attributes)).toBe('{"lot":"3","__proto__":""}');
});
