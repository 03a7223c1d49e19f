// The project selected in the lists: a click selects a project, or clears the selection when that
// project was the selected one.
import { get } from 'svelte/store';
import { projectSelected } from '../stores/projects.store.js';

export function toggleSelection(id) {
  projectSelected.set(get(projectSelected) === id ? null : id);
}
