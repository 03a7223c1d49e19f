// Removing a category from the category tree, with or without its projects.
import { get } from 'svelte/store';
import { isInCategory, removeCategory } from '../../stores/categories.store.js';
import { getNodeByPath, getProjectStore, projectRow, projectSelected } from '../../stores/projects.store.js';

// The project rows of the category and of every category under it.
export function getCategoryInfo(path) {
  return (getNodeByPath(path)?.get().flat(projectRow, true) ?? []).filter((row) => row.isProject);
}

// Kept projects go to the root; the others leave with the category, and so does the selection.
export function removePath(path, keepProjects) {
  const selected = get(projectSelected);
  const store = selected === null ? undefined : getProjectStore(selected);
  if (!keepProjects && store && isInCategory(get(store).path ?? '', path)) projectSelected.set(null);
  removeCategory(path, keepProjects);
}
