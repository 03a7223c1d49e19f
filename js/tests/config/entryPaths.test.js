import { expect, test } from 'vitest';
import { storedAddedPath, storedEditedPath } from '../../src/settings/config/entryPaths.js';

const DATA = 'C:\\Projets\\P1\\DATA';
const PROJECT = 'C:\\Projets\\P1';

// chosen path, stored by a browse from the DATA folder, stored when added to a list of the project.
test.each([
  ['inside', 'C:\\Projets\\P1\\DATA\\TROV\\scan', 'TROV/scan', '<PROJECT_PATH>/DATA/TROV/scan'],
  ['outside', 'D:\\Scans\\TROV', 'D:/Scans/TROV', 'D:/Scans/TROV'],
  ['a same-prefix sibling', 'C:\\Projets\\P1\\DATA2\\x', 'C:/Projets/P1/DATA2/x', '<PROJECT_PATH>/DATA2/x'],
  ['a sibling of the project', 'C:\\Projets\\P10\\a.kvz', 'C:/Projets/P10/a.kvz', 'C:/Projets/P10/a.kvz'],
  ['other letter case', 'c:\\projets\\p1\\DATA\\TROV', 'c:/projets/p1/DATA/TROV', 'c:/projets/p1/DATA/TROV'],
  ['the folder itself', DATA, 'C:/Projets/P1/DATA', '<PROJECT_PATH>/DATA'],
  [
    'the folder text later in the path',
    'E:\\C:\\Projets\\P1\\DATA\\x',
    'E:/C:/Projets/P1/DATA/x',
    'E:/C:/Projets/P1/DATA/x',
  ],
])('a path %s', (_, chosen, edited, added) => {
  expect(storedEditedPath(chosen, DATA)).toBe(edited);
  expect(storedAddedPath(chosen, PROJECT, '<PROJECT_PATH>')).toBe(added);
});

test('the project folder itself becomes the placeholder alone; without a placeholder a path stays absolute', () => {
  expect(storedAddedPath(PROJECT, PROJECT, '<PROJECT_PATH>')).toBe('<PROJECT_PATH>');
  expect(storedAddedPath('C:\\Projets\\P1\\a.kvz', PROJECT, '')).toBe('C:/Projets/P1/a.kvz');
});

test('a folder given with its root separator keeps the rest whole', () => {
  expect(storedEditedPath('C:\\TROV', 'C:\\')).toBe('TROV');
  expect(storedEditedPath('/srv/TROV', '/')).toBe('srv/TROV');
});
