// The queued edits of the attribute names, their confirmation texts, and applying them to every
// project and view.
import { get } from 'svelte/store';
import { evaluateDirty } from '../../stores/store.js';
import { setMember } from '../../utils/ownMembers.js';
import {
  deleteAttributeFromProjectsAndViews,
  PROJECTS,
  regenerateAllPaths,
  updateAttributeFromProjectsAndViews,
} from '../../stores/projects.store.js';

export const ACTION = Object.freeze({ ADD: 'add', DELETE: 'delete', RENAME: 'rename' });

// Every project gets the attribute, empty; a value a project holds already is kept.
export function addAttributeToProjects(name) {
  for (const store of PROJECTS) {
    if (get(store).isDeleted) continue;
    store.update((record) => {
      if (!Object.hasOwn(record.attributes, name)) setMember(record.attributes, name, '');
      return record;
    });
  }
}

const upper = (name) => name.toLocaleUpperCase();

const TEXTS = {
  [ACTION.ADD]: (t, { value }) => t('attribute.add', { name: upper(value) }),
  [ACTION.DELETE]: (t, { value }) => t('attribute.remove', { name: upper(value) }),
  [ACTION.RENAME]: (t, { value, newValue }) =>
    t('attribute.rename', { oldName: upper(value), newName: upper(newValue) }),
};

// Each dictionary text ends with its own line break, so they are simply joined.
export function listActions(queue, t) {
  return queue.map((action) => TEXTS[action.action](t, action)).join('');
}

const APPLY = {
  [ACTION.ADD]: ({ value }) => addAttributeToProjects(value),
  [ACTION.DELETE]: ({ value }) => deleteAttributeFromProjectsAndViews(value),
  [ACTION.RENAME]: ({ value, newValue }) => updateAttributeFromProjectsAndViews(value, newValue),
};

// In queue order; the custom views' trees are rebuilt when a name left or changed.
export function applyActions(queue) {
  for (const action of queue) APPLY[action.action](action);
  if (queue.some((action) => action.action !== ACTION.ADD)) regenerateAllPaths();
  evaluateDirty();
}
