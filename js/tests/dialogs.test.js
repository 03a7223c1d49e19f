import { expect, test } from 'vitest';
import * as system from '../src/utils/system.js';
import { connect } from './support/index.js';

const csv = [{ name: 'CSV', extensions: ['csv'] }];

// The requests that reach the shell for each dialog, answered with two paths.
async function shown(kind) {
  const requests = [];
  await connect({ [`dialog.${kind}`]: (request) => requests.push(request) && ['/a', '/b'] });
  return requests;
}

test.each([
  ['a folder', 'selectFolderFromSystem', [], 'open', { directory: true, recursive: true, multiple: false }],
  [
    'several folders from a path',
    'selectFolderFromSystem',
    ['/d', true],
    'open',
    { directory: true, recursive: true, multiple: true, defaultPath: '/d' },
  ],
  [
    'a file without filter',
    'selectFileFromSystem',
    [false, csv, '/d'],
    'open',
    { directory: false, multiple: false, defaultPath: '/d' },
  ],
  [
    'several filtered files',
    'selectFileFromSystem',
    [true, csv, undefined, true],
    'open',
    { directory: false, filters: csv, multiple: true },
  ],
  [
    'a filtered save path',
    'selectSavePath',
    [true, csv, '/out.csv'],
    'save',
    { directory: false, filters: csv, defaultPath: '/out.csv' },
  ],
  ['a save path without filter', 'selectSavePath', [false, csv], 'save', { directory: false }],
])('%s: the dialog gets exactly its options', async (_, name, params, kind, options) => {
  const requests = await shown(kind);
  expect(await system[name](...params)).toEqual(['/a', '/b']);
  expect(requests).toEqual([{ kind: `dialog.${kind}`, options }]);
});

test('a cancelled dialog gives null', async () => {
  await connect({ 'dialog.open': null });
  expect(await system.selectFileFromSystem(true, csv, undefined, true)).toBeNull();
});
