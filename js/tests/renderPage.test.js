import { expect, test } from 'vitest';
import { screen } from '@testing-library/svelte';
import VqrNex from '../src/VqrNex.svelte';
import LoadFacts from './fixtures/LoadFacts.svelte';
import { readFile } from '../src/utils/system.js';
import { categoryPaths, configFile, dataFile, PACKAGE, project, renderPage, sharedFiles } from './support/index.js';

test.each([
  ['fr', "Dossier de l'exécutable : /pkg/NEX/app"],
  ['en', 'Executable folder : /pkg/NEX/app'],
])('a page rendered in %s shows what the load read, and only its own commands are recorded', async (locale, line) => {
  const { calls } = await renderPage(LoadFacts, { locale });
  expect(await screen.findByText('Version : 2.4.0')).toBeTruthy();
  expect(screen.getByText(line)).toBeTruthy();
  // The load sequence's own commands are not recorded; what the page asks afterwards is.
  const loadCommands = ['get_version', 'get_exec_path', 'is_kiosk', 'is_dev', 'get_locale', 'get_nex_file'];
  expect(calls.filter(([cmd]) => loadCommands.includes(cmd))).toEqual([]);
});

test('the given answers take the place of the load answers', async () => {
  await renderPage(LoadFacts, { answers: { get_exec_path: '/elsewhere', get_version: '9.9' } });
  expect(await screen.findByText('Version : 9.9')).toBeTruthy();
  expect(screen.getByText('Executable folder : /elsewhere')).toBeTruthy();
});

test('the shared files are read as text in the form they are saved in; a file left out is missing', async () => {
  const config = configFile({ admins: ['someone'] });
  await renderPage(VqrNex, { answers: sharedFiles({ config }) });
  expect(await readFile(PACKAGE.configPath)).toBe('{\n\t"version": "2.5",\n\t"admins": [\n\t\t"someone"\n\t]\n}');
  await expect(readFile(PACKAGE.dataPath)).rejects.toBe('File not found');
});

test('the builders give the saved records with their defaults', () => {
  expect(dataFile({ projects: [project({ name: 'P1', path: 'A/B' })] })).toEqual({
    version: '1.2',
    executables: [],
    projects: [{ name: 'P1', diskpath: '<PROJECTS>\\P1', path: 'A/B', attributes: {}, positions: [], favorite: false }],
    categories: [],
  });
  expect(categoryPaths('A/B/C', 'A/D', 'E')).toEqual(['A', 'A/B', 'A/B/C', 'A/D', 'E']);
});
