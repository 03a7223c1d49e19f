// Renders a settings component on fresh page modules, and removes it after the test.
import { afterEach, vi } from 'vitest';

// Every test loads the page modules anew, which takes seconds on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

let cleanup;
afterEach(() => cleanup?.());

const load = (path) => import(/* @vite-ignore */ `../../src/${path}`);

// The shared files are there and empty; any other file is read from `answers`.
function readFiles(support, answers) {
  const shared = support.sharedFiles({ config: support.configFile(), data: support.dataFile() }).read_file;
  const sharedPaths = [support.PACKAGE.configPath, support.PACKAGE.dataPath];
  return (request) => {
    if (sharedPaths.includes(request.filePath)) return shared(request);
    const other = answers.read_file;
    return typeof other === 'function' ? other(request) : other;
  };
}

// `component` (a path under src, without ".svelte"; none for the modal host alone) beside the
// modal host, after the pages' load and the stores' (from empty shared files), the native side
// answering from `answers`; `admin` turns admin mode on. Gives the render, the calls, the console
// spies and the fresh modules.
export async function renderSettings(component, { props = {}, admin = false, answers = {}, platform = {} } = {}) {
  vi.resetModules();
  const support = await import('../support/index.js');
  const { quietConsole, renderPage } = support;
  ({ cleanup } = await import('@testing-library/svelte'));
  const m = {
    projects: await load('stores/projects.store.js'),
    categories: await load('stores/categories.store.js'),
    applications: await load('stores/applications.store.js'),
    admin: await load('stores/admin.store.js'),
    modal: await load('stores/modal.store.js'),
    store: await load('stores/store.js'),
    confFiles: await load('utils/confFiles.js'),
    imports: await load('settings/import/import.js'),
  };
  m.admin.adminModeActivated.set(admin);
  const spies = quietConsole();
  const { default: Host } = await import('./WithModalHost.svelte');
  const shown = component ? (await load(`${component}.svelte`)).default : null;
  const rendered = await renderPage(Host, {
    props: { component: shown, props },
    answers: { ...answers, read_file: readFiles(support, answers) },
    platform,
  });
  await m.store.initAllStores();
  rendered.calls.length = 0;
  return { ...rendered, ...m, spies };
}
