import { fileURLToPath } from 'node:url';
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

// The stored pages load exactly build/main-bundle.js and build/bundle.css: one module, one sheet.
export default defineConfig(({ mode }) => ({
  plugins: [svelte(), svelteTesting(), shellDouble(mode)],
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
        inlineDynamicImports: true,
        entryFileNames: 'main-bundle.js',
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
