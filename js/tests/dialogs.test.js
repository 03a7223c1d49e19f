import { beforeAll, expect, test, vi } from 'vitest';
import * as system from '../src/utils/system.js';
import { dialog } from '../src/utils/shellDouble.js';
import { connect } from './support.js';

beforeAll(() => connect());

const csv = [{ name: 'CSV', extensions: ['csv'] }];

test.each([
  ['a folder', 'selectFolderFromSystem', [], 'open', { directory: true, recursive: true, multiple: false }],
  ['several folders from a path', 'selectFolderFromSystem', ['/d', true], 'open',
    { directory: true, recursive: true, multiple: true, defaultPath: '/d' }],
  ['a file without filter', 'selectFileFromSystem', [false, csv, '/d'], 'open',
    { directory: false, multiple: false, defaultPath: '/d' }],
  ['several filtered files', 'selectFileFromSystem', [true, csv, undefined, true], 'open',
    { directory: false, filters: csv, multiple: true }],
  ['a filtered save path', 'selectSavePath', [true, csv, '/out.csv'], 'save',
    { directory: false, filters: csv, defaultPath: '/out.csv' }],
  ['a save path without filter', 'selectSavePath', [false, csv], 'save', { directory: false }],
])('%s: the dialog gets exactly its options', async (_, name, params, kind, options) => {
  const shown = vi.spyOn(dialog, kind).mockResolvedValue(['/a', '/b']);
  expect(await system[name](...params)).toEqual(['/a', '/b']);
  expect(shown).toHaveBeenCalledWith(options);
});

test('a cancelled dialog gives null', async () => {
  vi.spyOn(dialog, 'open').mockResolvedValue(null);
  expect(await system.selectFileFromSystem(true, csv, undefined, true)).toBeNull();
});
