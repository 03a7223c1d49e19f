// Category paths built from names; "/" separates levels.
import { categoryExists } from '../../stores/categories.store.js';

// `name` under `parent`, or `name` alone at the root.
export function concat(parent, name) {
  return parent ? `${parent}/${name}` : name;
}

export const parentPath = (path) => path.split('/').slice(0, -1).join('/');

// A renamed category stays one level: a "/" in its new name would split its node from its path.
export const isSingleLevel = (name) => !name.includes('/');

// A new name for `row`: not empty once trimmed; for a category, one level that is its own name or
// names no category beside it.
export function validName(row, newName) {
  const name = String(newName ?? '').trim();
  if (!name) return false;
  if (row.isProject) return true;
  if (!isSingleLevel(name)) return false;
  return name === row.name || !categoryExists(concat(parentPath(row.path), name));
}
