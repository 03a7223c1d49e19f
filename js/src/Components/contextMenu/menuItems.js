// What the project tree's context menu offers for a row (none for the list itself) in a view.
import { DEFAULT_VIEW } from '../../stores/projects.store.js';

export const ADD_PROJECT = 'project.add';
export const CREATE_PROJECT = 'context.create';
export const ADD_CATEGORY = 'category.add';
export const RENAME = 'context.rename';
export const REMOVE = 'context.remove';

// Creating a project needs a Korvel Manager executable on disk.
export const managerAvailable = (execs) => execs.some((exec) => exec.app_id === 'KVM' && exec.available === true);

// The items, in menu order: categories are added, renamed and removed in the category tree only.
export function menuItems(row, view, canCreate) {
  const inTree = view === DEFAULT_VIEW;
  return [
    ADD_PROJECT,
    ...(canCreate ? [CREATE_PROJECT] : []),
    ...(inTree ? [ADD_CATEGORY] : []),
    ...(row && (inTree || row.isProject) ? [RENAME, REMOVE] : []),
  ];
}

// Where a project or category made from the menu goes: the row's category, the root without a row.
export function placePath(row) {
  if (!row) return '';
  return row.isProject ? row.parentPath : row.path;
}
