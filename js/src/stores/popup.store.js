// The start-up picture: {path (resolved), diskpath (root-prefixed, saved)}, empty until set.
import { writable } from 'svelte/store';
import { computeRootPath } from '../utils/system.js';

export const popup = writable({});

export function setPopup(record) {
  if (!record) return false;
  popup.update((current) => ({ ...current, ...record }));
  return true;
}

export async function preparePopupData(path) {
  return { path, diskpath: await computeRootPath(path) };
}
