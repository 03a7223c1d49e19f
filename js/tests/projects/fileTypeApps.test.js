import { expect, test } from 'vitest';
import { appsForFileType } from '../../src/projects/fileTypeApps.js';

const apps = [{ id: 'KV' }, { id: 'OL' }, { id: 'KVM' }, { id: 'KV' }];

test.each([
  ["in the applications' order, each once", { app_id: ['KVM', 'KV'] }, ['KV', 'KVM']],
  ['none known', { app_id: ['XX'] }, []],
  ['a file type not yet known', Symbol('unchecked'), []],
  ['no file type', null, []],
])('%s', (_, fileType, expected) => {
  expect(appsForFileType(apps, fileType).map((app) => app.id)).toEqual(expected);
});
