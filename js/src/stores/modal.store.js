// The one dialog the modal host shows.
import { writable } from 'svelte/store';
import { isDeferred } from '../utils/deferred.js';

export const modalComponent = writable(null);
export const modalProps = writable(null);

// Bumped by every opening and closing: a dialog still loading when another is opened, or when the
// dialog is closed, is not shown once it has loaded.
let asked = 0;

// A dialog opened while another is shown replaces it.
export function openModal(component, props = null) {
  const ask = ++asked;
  const show = (shown) => {
    if (ask !== asked) return;
    modalComponent.set(shown);
    modalProps.set(props ?? null);
  };
  // A load that fails has said so itself; nothing is shown.
  if (isDeferred(component)) component.load().then(show, () => {});
  else show(component);
}

export function closeModal() {
  asked += 1;
  modalComponent.set(null);
  modalProps.set(null);
}
