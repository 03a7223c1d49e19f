// The modal host on fresh page modules, for the dialogs of the project tree: fill the stores
// first, then open a dialog as the pages do, so it reads them when it is created.
import { afterEach, vi } from 'vitest';
import { settle } from '../stores/fresh.js';

// Every test loads the page modules anew, which takes seconds on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

let cleanup;
afterEach(() => cleanup?.());

const src = async (path) => import(/* @vite-ignore */ `../../src/${path}`);

// `answers` as for renderPage; admin mode on unless `admin` is false.
export async function freshHost({ admin = true, answers = {} } = {}) {
  vi.resetModules();
  const { renderPage } = await src('../tests/support/index.js');
  const testing = await import('@testing-library/svelte');
  cleanup = testing.cleanup;
  const admins = await src('stores/admin.store.js');
  admins.adminModeActivated.set(admin);
  const rendered = await renderPage((await src('Components/modal.svelte')).default, { answers });
  const stores = {
    projects: await src('stores/projects.store.js'),
    categories: await src('stores/categories.store.js'),
    applications: await src('stores/applications.store.js'),
    modal: await src('stores/modal.store.js'),
    notifications: await src('utils/notifications.js'),
  };
  // The component at `path` of src, opened in the host with `props`.
  async function open(path, props) {
    stores.modal.openModal((await src(path)).default, props);
    await settle();
  }
  // The component at `path` of src, rendered beside the host.
  async function mount(path, props) {
    const mounted = testing.render((await src(path)).default, { props });
    await settle();
    return mounted;
  }
  return { ...rendered, ...stores, admins, open, mount };
}
