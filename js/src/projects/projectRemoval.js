// Removing a project from the launcher, after the user says yes.
import { get } from 'svelte/store';
import { deleteProject } from '../stores/projects.store.js';
import { dialog } from '../utils/apis.js';
import { t } from '../utils/translation/i18n.js';

// Gives whether the project was removed.
export async function confirmRemoveProject(id) {
  if (!(await dialog.ask(get(t)('confirm.project.remove')))) return false;
  deleteProject(id);
  return true;
}
