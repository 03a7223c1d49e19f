// The settings' files through the real dispatcher: the bytes on disk.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, expect, test, vi } from 'vitest';
import { BRIDGE, startBridge } from '../support/bridge.js';
import { settle } from '../stores/fresh.js';
import { EXPORTED, GOLDEN_EXPORT } from './exportSample.js';

let bridge;
afterEach(async () => {
  if (bridge) expect(bridge.faults).toEqual([]);
  await bridge?.close();
});

const load = (path) => import(/* @vite-ignore */ `../../src/${path}`);

// Fresh page modules on a new bridge, the page seeing `eol` as its line ending.
async function pageOnBridge(eol = '\n') {
  bridge = startBridge();
  vi.resetModules();
  const support = await import('../support/connect.js');
  await support.connectBridge(bridge, { eol });
  support.quietConsole();
  const system = await load('utils/system.js');
  await system.init();
  return system;
}

test.skipIf(!BRIDGE)(
  'an export on a Windows line ending is written in windows-1252 with CR LF, as the golden file',
  async () => {
    const system = await pageOnBridge('\r\n');
    const projects = await load('stores/projects.store.js');
    const imports = await load('settings/import/import.js');
    projects.addProjects(EXPORTED);
    await settle(20);

    const file = join(await system.getExecPath(), 'exports', 'projects.csv');
    expect(await system.writeFile(file, imports.jsonToCSV())).toBe(true);
    expect(readFileSync(file)).toEqual(GOLDEN_EXPORT);
    // A character windows-1252 cannot hold leaves the file as it was.
    expect(await system.writeFile(file, `${imports.jsonToCSV()}✓`)).toBe(false);
    expect(readFileSync(file)).toEqual(GOLDEN_EXPORT);
  },
);

test.skipIf(!BRIDGE)('saving the libraries without their folder creates it with both files', async () => {
  const system = await pageOnBridge();
  const libraries = await load('settings/libraries/libraries.js');
  const { files, values } = await libraries.loadLibraries();
  const folder = await system.getLibrariesFolder();
  expect(existsSync(folder)).toBe(false);
  expect(values).toEqual({
    STD_MODELS_LIBRARY: undefined,
    API_LIBRARY: undefined,
    API_SIGNALS: undefined,
    Resources: undefined,
  });

  expect(await libraries.saveLibraries(files, { ...values, API_LIBRARY: 'C:\\Api', Resources: ['D:\\R', ''] })).toBe(
    true,
  );
  expect(readFileSync(join(folder, 'assets.conf'), 'utf8')).toBe(
    'STD_MODELS_LIBRARY::\nAPI_LIBRARY::C:\\Api\nAPI_SIGNALS::',
  );
  expect(readFileSync(join(folder, 'resources.olrespack'), 'utf8')).toBe('Resources::D:\\R');
});
