// The page interface with nex-bridge as its native side: the shell's own requests, routed as the
// windows route them.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, expect, test } from 'vitest';
import { core, dialog, fs } from '../src/utils/apis.js';
import { BRIDGE, startBridge } from './support/bridge.js';
import { connectBridge } from './support/index.js';

let bridge;
let folder;

beforeAll(async () => {
  if (!BRIDGE) return;
  bridge = startBridge();
  folder = mkdtempSync(join(tmpdir(), 'nex-listing-'));
  mkdirSync(join(folder, 'sub'));
  for (const name of ['B.txt', 'a.txt', join('sub', 'c.png')]) writeFileSync(join(folder, name), 'x');
  await connectBridge(bridge);
});

afterEach(() => {
  if (bridge) expect(bridge.faults.splice(0)).toEqual([]);
});

afterAll(async () => {
  await bridge?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

test.skipIf(!BRIDGE)('a folder listing reaches the page in name order as NTFS lists it', async () => {
  expect(await fs.readDir(folder)).toEqual([
    { name: 'a.txt', path: `${folder}/a.txt`, isDirectory: false, isFile: true },
    { name: 'B.txt', path: `${folder}/B.txt`, isDirectory: false, isFile: true },
    { name: 'sub', path: `${folder}/sub`, isDirectory: true, isFile: false },
  ]);
});

test.skipIf(!BRIDGE)("a recursive listing holds each folder's own listing", async () => {
  const [, , sub] = await fs.readDir(folder, { recursive: true });
  expect(sub.children).toEqual([{ name: 'c.png', path: `${folder}/sub/c.png`, isDirectory: false, isFile: true }]);
});

test.skipIf(!BRIDGE)("a folder that cannot be listed rejects the page's request", async () => {
  await expect(fs.readDir(join(folder, 'none'))).rejects.toEqual(expect.any(String));
});

test.skipIf(!BRIDGE)('dialogs without a window answer as cancelled', async () => {
  expect([await dialog.open({ directory: true }), await dialog.save({}), await dialog.ask('Sure?')]).toEqual([
    null,
    null,
    false,
  ]);
});

// Megabytes go both ways in parts; the file holds the text as it was given, cut nowhere.
test.skipIf(!BRIDGE)('a long text is written and read back whole through the page channel', async () => {
  const text = Array.from({ length: 60000 }, (_, at) => `ligne ${at};é;\ud83d\ude00;"\\"\t`).join('\r\n');
  const file = join(folder, 'long.txt');
  expect(await core.invoke('write_file', { filePath: file, content: text })).toBe(true);
  expect(readFileSync(file, 'utf8')).toBe(text);
  expect(await core.invoke('read_file', { filePath: file })).toBe(text);
});
