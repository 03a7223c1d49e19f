// The one dialog the modal host shows.
import { writable } from 'svelte/store';

export const modalComponent = writable(null);
export const modalProps = writable(null);

// A dialog opened while another is shown replaces it.
export function openModal(component, props = null) {
  modalComponent.set(component);
  modalProps.set(props ?? null);
}

export function closeModal() {
  modalComponent.set(null);
  modalProps.set(null);
}
