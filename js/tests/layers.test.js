// @vitest-environment node
// The lint's layers: a module placed in one layer of src/ may import from the layers below it
// only, never the tests, and no import closes a circle (also through components).
import { ESLint } from 'eslint';
import { fileURLToPath } from 'node:url';
import { beforeAll, expect, test } from 'vitest';

const root = fileURLToPath(new URL('..', import.meta.url));
let eslint;

beforeAll(() => {
  eslint = new ESLint({ cwd: root });
});

// The rules a module at `file` holding `code` breaks, with what each says.
async function broken(file, code) {
  const [result] = await eslint.lintText(code, { filePath: `${root}${file}` });
  return result.messages.map((message) => `${message.ruleId}: ${message.message}`);
}

const importing = (from) => `import * as other from '${from}';\nexport default other;\n`;
const restricted = (layer) => [expect.stringMatching(`^import-x/no-restricted-paths: .*${layer} knows only`)];

test.each([
  ['a store from utils/', 'src/utils/x.js', '../stores/store.js', restricted('utils/')],
  ['admin from utils/', 'src/utils/x.js', '../admin.js', restricted('utils/')],
  ['a view from a store', 'src/stores/x.js', '../settings/import/import.js', restricted('A store')],
  ['a view from admin', 'src/admin.js', './Components/clickOutside.js', restricted('A store')],
  ['projects/ from Components/', 'src/Components/x.js', '../projects/launch.js', restricted('Components/')],
  ['projects/ from settings/', 'src/settings/x.js', '../projects/launch.js', restricted('settings/')],
  ['map/ from projects/', 'src/projects/x.js', '../map/positions.js', restricted('projects/')],
  ['the root from a view', 'src/map/x.js', '../App.svelte', restricted('map/')],
  ['the load sequence from a store', 'src/stores/x.js', '../load.js', restricted('A store')],
  ['a test from the product', 'src/utils/x.js', '../../tests/support/index.js', restricted('The product')],
  ['utils/ from a store', 'src/stores/x.js', '../utils/system.js', []],
  ['a store from admin', 'src/admin.js', './stores/store.js', []],
  ['Components/ from projects/', 'src/projects/x.js', '../Components/clickOutside.js', []],
  ['settings/ from projects/', 'src/projects/x.js', '../settings/SettingsModal.svelte', []],
  ['projects/ from map/', 'src/map/x.js', '../projects/launch.js', []],
  ['a view from the root', 'src/load.js', './settings/SettingsPanel.svelte', []],
  ['the product from a test', 'tests/x.test.js', '../src/map/positions.js', []],
])('importing %s', async (_, file, from, expected) => {
  expect(await broken(file, importing(from))).toEqual(expected);
});

test.each([
  ['between two modules', 'src/utils/apis.js', importing('./system.js')],
  [
    'through a component',
    'src/Components/buttons/CloseButton.svelte',
    "<script>\n  import Modal from '../modal.svelte';\n</script>\n\n<Modal />\n",
  ],
])('an import that closes a circle %s fails', async (_, file, code) => {
  expect(await broken(file, code)).toEqual([expect.stringMatching(/^import-x\/no-cycle: /)]);
});
