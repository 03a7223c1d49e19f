// A page whose stores were loaded from a fake disk, as the top component loads them.
import { get } from 'svelte/store';
import { fakeNative } from './fakeNative.js';
import { freshStores, settle } from './fresh.js';

// Loads the stores from `disk`, with the dirty flag watched from the start as the head does.
export async function loadFrom(disk, answers = {}) {
  const native = fakeNative(disk);
  const m = await freshStores({ ...native.answers, ...answers });
  const dirty = [];
  m.store.configDirty.subscribe((value) => dirty.push(value));
  let ready = 0;
  document.body.addEventListener('stores-ready', () => ready++);
  await m.store.initAllStores();
  await settle();
  return { ...m, disk: native.disk, dirty, ready: () => ready };
}

export const toasts = (m) => get(m.notifications.notifications).map(({ type, message }) => `${type} ${message}`);
