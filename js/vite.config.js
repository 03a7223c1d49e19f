import { fileURLToPath, pathToFileURL } from 'node:url';
import { defineConfig } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import { svelteTesting } from '@testing-library/svelte/vite';

// The page interface's stand-in outside the window shell: the tests' double under test, an empty
// module in every other build, so the product names no test file and its bundle holds none.
const SHELL_DOUBLE = 'nex:shell-double';
const shellDouble = (mode) => ({
  name: 'shell-double',
  resolveId: (id) => {
    if (id !== SHELL_DOUBLE) return null;
    return mode === 'test' ? fileURLToPath(new URL('tests/support/shellDouble.js', import.meta.url)) : `\0${id}`;
  },
  load: (id) => (id === `\0${SHELL_DOUBLE}` ? 'export {};' : null),
});

// The dictionaries are plain data: the bundle holds each as JSON text given to JSON.parse, which
// the engine reads many times faster than an object literal of hundreds of keys (some 20 ms of
// the start). Their sources stay as they are, comments and all.
const DICTIONARY = /\/src\/utils\/translation\/(en|fr)\.js$/;
export const dictionariesAsJson = () => ({
  name: 'dictionaries-as-json',
  async transform(_code, id) {
    if (!DICTIONARY.test(id)) return null;
    const { default: texts } = await import(pathToFileURL(id).href);
    return { code: `export default JSON.parse(${JSON.stringify(JSON.stringify(texts))});`, map: null };
  },
});

// Every module the entry reaches goes into the entry's own file, so the first screen takes one
// request; only the parts that src/deferredParts.js loads when first shown are files of their own.
const DEFERRED_PARTS = fileURLToPath(new URL('src/deferredParts.js', import.meta.url));

function firstScreenChunk() {
  let reached = null;
  return (id, { getModuleIds, getModuleInfo }) => {
    if (!reached) {
      reached = new Set();
      const todo = [...getModuleIds()].filter((module) => getModuleInfo(module).isEntry);
      while (todo.length) {
        const module = todo.pop();
        if (reached.has(module)) continue;
        reached.add(module);
        const info = getModuleInfo(module);
        todo.push(...info.importedIds);
        if (module !== DEFERRED_PARTS) todo.push(...info.dynamicallyImportedIds);
      }
    }
    return reached.has(id) ? 'main-bundle' : undefined;
  };
}

// The stored pages load build/main-bundle.js and build/bundle.css, one module and one sheet; the
// parts the first screen does not show are modules of their own beside it, loaded when first shown.
export default defineConfig(({ mode }) => ({
  plugins: [svelte(), svelteTesting(), shellDouble(mode), dictionariesAsJson()],
  // A script with one character past Latin-1 is held as two bytes a character by the webview, the
  // whole of it: every other character is written as an escape.
  esbuild: { charset: 'ascii' },
  build: {
    outDir: '../public/build',
    emptyOutDir: true,
    // The load sequence uses top-level await.
    target: 'es2022',
    cssCodeSplit: false,
    modulePreload: false,
    rollupOptions: {
      input: 'src/main.js',
      output: {
        entryFileNames: 'main-bundle.js',
        chunkFileNames: '[name].js',
        manualChunks: firstScreenChunk(),
        assetFileNames: (asset) => (asset.name?.endsWith('.css') ? 'bundle.css' : '[name][extname]'),
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['tests/**/*.test.js'],
    setupFiles: ['tests/support/jsdomGaps.js'],
    restoreMocks: true,
    // Tests through the real nex-bridge start processes; a loaded machine must not fail them.
    testTimeout: 20000,
  },
}));
