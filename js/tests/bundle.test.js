// @vitest-environment node
// The product's bundle, built as the launcher's build makes it, holds no stand-in for the shell.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test } from 'vitest';

const root = fileURLToPath(new URL('..', import.meta.url));

test('the built bundle has the page modules but neither the shell double nor the page interface', () => {
  const outDir = mkdtempSync(join(tmpdir(), 'nex-bundle-'));
  try {
    // Outside this test run's environment, which would make a development build.
    const { NODE_ENV, VITEST, ...env } = process.env;
    execFileSync('npx', ['vite', 'build', '--logLevel', 'error', '--outDir', outDir, '--emptyOutDir'], {
      cwd: root,
      env,
      stdio: 'ignore',
    });
    const read = (name) => readFileSync(join(outDir, name), 'utf8');
    const modules = readdirSync(outDir).filter((name) => name.endsWith('.js'));
    const first = read('main-bundle.js');
    // The settings pages are a module of their own, which the first one does not hold.
    expect([modules.includes('SettingsPanel.js'), first.includes('panelButtons')]).toEqual([true, false]);
    expect(read('SettingsPanel.js')).toContain('panelButtons');
    // One character past Latin-1 would make the webview hold a whole module in two bytes a character.
    expect(modules.filter((name) => /[^\t\n\r -~]/.test(read(name)))).toEqual([]);
    const bundle = modules.map(read).join('\n');
    const holds = (text) => [text, bundle.includes(text)];
    expect(['not inside the window shell', 'display_backend_log', 'SvelteDOMInsert'].map(holds)).toEqual([
      ['not inside the window shell', true],
      ['display_backend_log', true],
      ['SvelteDOMInsert', false],
    ]);
    expect(['shell-double', 'the window shell cannot be reached', 'kLocalPrefix'].map(holds)).toEqual([
      ['shell-double', false],
      ['the window shell cannot be reached', false],
      ['kLocalPrefix', false],
    ]);
  } finally {
    rmSync(outDir, { recursive: true, force: true });
  }
}, 60000);
