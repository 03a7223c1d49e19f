// Fresh page modules for each test: every store module is loaded anew, on a new page of the shell
// double answering from `answers` (see connect), or on nex-bridge when `bridge` is given, with the
// load-time values read.
import { vi } from 'vitest';

const load = (path) => import(/* @vite-ignore */ `../../src/${path}`);

export async function freshStores(answers = {}, bridge = undefined) {
  vi.resetModules();
  const support = await import('../support/connect.js');
  const shell = await import('../support/shellDouble.js');
  const calls = await support.connect(answers);
  if (bridge) await support.connectBridge(bridge);
  const consoleSpies = support.quietConsole();
  const system = await load('utils/system.js');
  await system.init();
  const store = await load('stores/store.js');
  await store.loadSharedFilePaths();
  const modules = {
    calls,
    consoleSpies,
    system,
    store,
    shell,
    admin: await load('admin.js'),
    projects: await load('stores/projects.store.js'),
    categories: await load('stores/categories.store.js'),
    applications: await load('stores/applications.store.js'),
    mapType: await load('stores/mapType.store.js'),
    layers: await load('stores/layers.store.js'),
    mapParam: await load('stores/mapParam.store.js'),
    popup: await load('stores/popup.store.js'),
    modal: await load('stores/modal.store.js'),
    notifications: await load('utils/notifications.js'),
  };
  return modules;
}

// Lets a frame be drawn (the load's checks widen after one), then every pending answer and coalesced
// refresh run.
export async function settle(rounds = 8) {
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  for (let i = 0; i < rounds; i++) await new Promise((resolve) => setTimeout(resolve));
}

// The console lines of one level, as texts.
export const linesOf = (spy) => spy.mock.calls.map(([msg]) => String(msg));

// The texts sent to the log.
export const logged = (calls) =>
  calls.filter(([cmd]) => cmd === 'save_console_log').map(([, { msg }]) => `${msg.log_type} ${msg.content}`);
