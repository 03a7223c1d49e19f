import { defineConfig } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import { svelteTesting } from '@testing-library/svelte/vite';

// The stored pages load exactly build/main-bundle.js and build/bundle.css: one module, one sheet.
export default defineConfig({
  plugins: [svelte(), svelteTesting()],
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
});
