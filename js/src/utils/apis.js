// The six modules of the window shell's page interface, fixed once at load by `loadApis`.
export let path;
export let fs;
export let core;
export let os;
export let dialog;
export let event;

async function findModule(name) {
  if (window.__NEX__) return window.__NEX__[name];
  // Outside the shell only the tests have a stand-in; the product's bundle holds none.
  if (import.meta.env.MODE !== 'test') throw new Error('not inside the window shell');
  const double = await import('nex:shell-double');
  return double[name];
}

export async function getAPI(name) {
  try {
    const module = await findModule(name);
    if (!module) throw new Error('absent from the page interface');
    return module;
  } catch (err) {
    console.error(`Page interface module "${name}" could not be loaded:`, err);
    return {};
  }
}

export async function loadApis() {
  path = await getAPI('path');
  fs = await getAPI('fs');
  core = await getAPI('core');
  os = await getAPI('os');
  dialog = await getAPI('dialog');
  event = await getAPI('event');
}
