// The menu's road to the project editor: a folder chosen by the administrator, checked for what
// the editor needs.
import ProjectEditorModal from '../../projects/ProjectEditorModal.svelte';
import { openModal } from '../../stores/modal.store.js';
import { consoleOut, CONSOLE_TYPE } from '../../utils/console.js';
import { findProjectFile, getProjectFileDefault, isEmpty, selectFolderFromSystem } from '../../utils/system.js';

// The project kind of `folder`: the default kind for a new project, which needs an empty folder
// (one that cannot be read counts as not empty); else the kind of the project file found there.
async function projectFileOf(folder, create) {
  if (create) {
    if ((await isEmpty(folder)) !== true) {
      consoleOut('There is already data at this location. Please select another folder', CONSOLE_TYPE.ERR, true, true);
      return null;
    }
    return getProjectFileDefault();
  }
  const found = await findProjectFile(folder);
  if (!found) consoleOut("The folder dosen't contain any project", CONSOLE_TYPE.ALR);
  return found ?? null;
}

// Opens the editor on a folder the administrator chooses, for a project placed at `place`.
export async function addProjectAt(place, create) {
  const folder = await selectFolderFromSystem();
  if (!folder) return;
  const projectFile = await projectFileOf(folder, create);
  if (!projectFile) return;
  openModal(ProjectEditorModal, { projectData: { diskpath: folder, path: place }, projectFile, create });
}
