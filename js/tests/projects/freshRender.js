// Renders a component of the project column on fresh page modules, and removes it after the test.
import { afterEach, vi } from 'vitest';

// Every test loads the page modules anew, which takes seconds on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

let cleanup;
afterEach(() => cleanup?.());

// `name` of src/projects rendered with `props`, the native side answering from `answers`;
// `stores(modules)` sets the fresh stores before the render. Gives the render, the calls and the
// fresh stores.
export async function renderFresh(name, { props = {}, admin = false, answers = {}, stores } = {}) {
  vi.resetModules();
  const { renderPage } = await import('../support/index.js');
  ({ cleanup } = await import('@testing-library/svelte'));
  const { default: Component } = await import(/* @vite-ignore */ `../../src/projects/${name}.svelte`);
  const projects = await import('../../src/stores/projects.store.js');
  const applications = await import('../../src/stores/applications.store.js');
  const admins = await import('../../src/stores/admin.store.js');
  admins.adminModeActivated.set(admin);
  const modules = { projects, applications, admins };
  const rendered = await renderPage(Component, { props, answers, stores: () => stores?.(modules) });
  return { ...rendered, ...modules };
}
