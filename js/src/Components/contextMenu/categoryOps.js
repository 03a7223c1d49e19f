// Making and renaming categories of the category tree.
import { categories, categoryExists, getFullCategoryList, isInCategory } from '../../stores/categories.store.js';
import {
  currentProjects,
  DEFAULT_VIEW,
  getNodeByPath,
  moveProject,
  setTreeDirty,
} from '../../stores/projects.store.js';
import { unique } from '../../utils/list.js';
import { isSingleLevel } from './categoryNames.js';

// Makes `path` with its missing parents; with `expand`, opens every category above it. Gives
// whether a category was made.
export function createCategory(path, expand) {
  if (categoryExists(path)) return false;
  const node = getNodeByPath(path, true);
  if (!node) return false;
  categories.update((list) => unique([...list, ...getFullCategoryList([path])]));
  if (expand) {
    for (let above = node.get().parent; above; above = above.parent) above.expanded = true;
    setTreeDirty(DEFAULT_VIEW);
  }
  return true;
}

// `rest` of a path under `from`, put under `to`.
const moved = (pathUnder, from, to) => to + pathUnder.slice(from.length);

// Renames the category of `row`; its sub-categories and every project under it follow. A name
// holding "/" is refused. Gives whether it was renamed.
export function renameCategory(row, newName) {
  const node = getNodeByPath(row.path);
  if (!node || !newName || !isSingleLevel(newName)) return false;
  const oldPath = row.path;
  node.get().name = newName;
  const newPath = node.path();
  categories.update((list) => list.map((path) => (isInCategory(path, oldPath) ? moved(path, oldPath, newPath) : path)));
  for (const record of currentProjects()) {
    if (isInCategory(record.path ?? '', oldPath)) moveProject(record.id, moved(record.path, oldPath, newPath));
  }
  setTreeDirty(DEFAULT_VIEW);
  return true;
}
