// Configuration files on disk through nex-bridge: every encoding the reader accepts is merged into
// UTF-8 with its unknown lines kept; rewrites and the Ostrel version folders land where they belong.
import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, expect, test } from 'vitest';
import { prepareVersionConfigFolders } from '../../src/utils/versionFolders.js';
import { KV_PARAMS, OL_PARAMS } from '../../src/utils/configParams.js';
import { readConfValues } from '../../src/utils/confFiles.js';
import { saveFileParams } from '../../src/utils/confWriters.js';
import { locale } from '../../src/utils/translation/i18n.js';
import { BRIDGE, startBridge } from '../support/bridge.js';
import { connectBridge, quietConsole } from '../support/index.js';

let bridge;
let root;
beforeAll(async () => {
  if (!BRIDGE) return;
  root = mkdtempSync(join(tmpdir(), 'nex-conf-'));
  bridge = startBridge(root);
  await connectBridge(bridge);
  locale.set('en');
});
afterEach(() => {
  if (bridge) expect(bridge.faults.splice(0)).toEqual([]);
});
afterAll(() => bridge?.close());

const LINES = [
  '# réglages graphiques',
  'START_IN_QUICK_MODE_IF_NETWORK::false',
  '*START_IN_QUICK_MODE::true',
  'UNKNOWN_KEY::5',
  '',
  'START_IN_QUICK_MODE::false',
  'NBPIXELSMIN_FORANELEMENT::12abc',
  'START_IN_QUICK_MODE::true',
];
const MERGED = (blank) =>
  [
    '# réglages graphiques',
    'START_IN_QUICK_MODE_IF_NETWORK::false',
    '*START_IN_QUICK_MODE::true',
    'UNKNOWN_KEY::5',
    ...blank,
    'START_IN_QUICK_MODE::false',
    'NBPIXELSMIN_FORANELEMENT::12',
    'INIT_TROV_ONSTART::true',
    'ITEM_TRANSPARENCY::0',
  ].join('\n');

const ENCODINGS = {
  'UTF-8 LF': () => Buffer.from(LINES.join('\n'), 'utf8'),
  'UTF-8 CR LF': () => Buffer.from(LINES.join('\r\n'), 'utf8'),
  'windows-1252 CR LF': () => Buffer.from(LINES.join('\r\n'), 'latin1'),
  'UTF-16LE with its mark': () => Buffer.from(`\ufeff${LINES.join('\n')}`, 'utf16le'),
};

test.skipIf(!BRIDGE).each([
  ['UTF-8 LF', []],
  ['UTF-8 CR LF', ['']],
  ['windows-1252 CR LF', ['']],
  ['UTF-16LE with its mark', []],
])('a %s file read, changed and merged is written in UTF-8 with its other lines kept', async (encoding, blank) => {
  quietConsole();
  const folder = join(root, 'LOGICIELS', encoding.replace(/\W/g, '_'), 'PROGRAMDATA');
  mkdirSync(folder, { recursive: true });
  const file = { name: 'GRAPHICAL', filename: 'graphical.conf', path: join(folder, 'graphical.conf') };
  writeFileSync(file.path, ENCODINGS[encoding]());
  const values = await readConfValues([file], KV_PARAMS);
  expect(values).toMatchObject({
    START_IN_QUICK_MODE: true,
    START_IN_QUICK_MODE_IF_NETWORK: false,
    NBPIXELSMIN_FORANELEMENT: 12,
  });
  expect(await saveFileParams(file, KV_PARAMS, { ...values, START_IN_QUICK_MODE: false }, true)).toBe(true);
  expect(readFileSync(file.path, 'utf8')).toBe(MERGED(blank));
});

test.skipIf(!BRIDGE)('an Ostrel file is rewritten whole, in UTF-8', async () => {
  quietConsole();
  const folder = join(root, 'NEX', 'app', 'public', 'execs_config', 'OSTREL', '1.0.0');
  mkdirSync(folder, { recursive: true });
  const file = { name: 'NETWORK', filename: 'network.conf', path: join(folder, 'network.conf') };
  writeFileSync(file.path, Buffer.from('\ufeff# réseau\nNOM_ENTREPRISE::Brenmar\nAUTRE::x', 'utf16le'));
  const values = await readConfValues([file], OL_PARAMS);
  expect(await saveFileParams(file, OL_PARAMS, { ...values, NOM_UTILISATEUR: 'Émile' }, false)).toBe(true);
  expect(readFileSync(file.path, 'utf8')).toBe(
    'NOM_UTILISATEUR::Émile\nNOM_ENTREPRISE::Brenmar\nLOCAL_SERVER_IP_ADDRESS::\nDOSSIER_PARTAGE_AVATAR::',
  );
});

test.skipIf(!BRIDGE)(
  'two Ostrel versions added at once each get a copy of the default folder, written once',
  async () => {
    const ostrel = join(root, 'NEX', 'app', 'public', 'execs_config', 'OSTREL');
    const execs = ['9.10.0', '9.11.0', '..'].map((version) => ({ app_id: 'OL', version, diskpath: '/x/Ostrel.exe' }));
    prepareVersionConfigFolders(execs);
    await expect
      .poll(() => ['9.10.0', '9.11.0'].every((v) => existsSync(join(ostrel, v, 'user.conf'))), { timeout: 5000 })
      .toBe(true);
    for (const version of ['9.10.0', '9.11.0']) {
      expect(readFileSync(join(ostrel, version, 'launch.settings'), 'utf8')).toBe(
        readFileSync(join(ostrel, 'default', 'launch.settings'), 'utf8'),
      );
    }
    expect(readFileSync(join(ostrel, 'default', 'user.conf'), 'utf8')).toMatch(/^NAVIGATION_MODE::HORIZONTAL\n/);
    expect(existsSync(join(root, 'NEX', 'app', 'public', 'execs_config', 'default'))).toBe(false);
  },
);
