// The pages' lint: ESLint's and Svelte's recommended rules, and the layers of src/, each of which
// knows only the layers below it:
//   utils/ (transport, files, text, translation)
//   stores/ and admin.js (the state of a page life and the rules that change it)
//   the views, in the order they use one another: Components/ (the pieces every view shares),
//     settings/ (its configuration editor is also the project's), projects/, map/ (its popups
//     show a project's details)
//   App.svelte, VqrNex.svelte, main.js and load.js (the root, the entry and its load sequence)
// No circle, and the product never imports the tests.
import js from '@eslint/js';
import importX from 'eslint-plugin-import-x';
import svelte from 'eslint-plugin-svelte';
import globals from 'globals';
import svelteParser from 'svelte-eslint-parser';

const top = ['src/App.svelte', 'src/VqrNex.svelte', 'src/main.js', 'src/load.js'];
const views = ['src/Components', 'src/settings', 'src/projects', 'src/map'];
const stores = ['src/stores', 'src/admin.js'];

// no-cycle follows imports into components too. It reads a module's imports from the top of its
// tree, where a component has its scripts; and the Svelte parser fails when asked for no tokens.
const svelteForImports = {
  meta: svelteParser.meta,
  parseForESLint(code, options) {
    const parsed = svelteParser.parseForESLint(code, { ...options, tokens: true, comment: true });
    const body = parsed.ast.body.flatMap((node) => (node.type === 'SvelteScriptElement' ? node.body : []));
    return { ...parsed, ast: { ...parsed.ast, body } };
  },
};

const below = (target, from, layer) => ({ target, from, message: `${layer} knows only the layers below it.` });

const layers = [
  below('src/utils', [...stores, ...views, ...top], 'utils/'),
  below(stores, [...views, ...top], 'A store'),
  ...views.map((view, at) => below(view, [...views.slice(at + 1), ...top], `${view.slice(4)}/`)),
  below('src', 'tests', 'The product'),
];

export default [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  ...svelte.configs['flat/recommended'],
  {
    plugins: { 'import-x': importX },
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: { ...globals.browser },
    },
    settings: {
      'import-x/extensions': ['.js', '.svelte'],
      'import-x/parsers-next': [{ parser: svelteForImports, extensions: ['.svelte'] }],
    },
    rules: {
      'import-x/no-cycle': 'error',
      'import-x/no-restricted-paths': ['error', { basePath: import.meta.dirname, zones: layers }],
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none', ignoreRestSiblings: true }],
    },
  },
  {
    files: ['tests/**'],
    languageOptions: { globals: { ...globals.node } },
  },
];
