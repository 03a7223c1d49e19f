// Adding a project from a folder the user picks: the editor opens on the folder's project file.
import { openModal } from '../stores/modal.store.js';
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { findProjectFile, selectFolderFromSystem } from '../utils/system.js';
import { ProjectEditorModal } from '../deferredParts.js';

// `placePath` is the category the new project goes to ('' for the root). A folder without a
// project file is refused with a toast.
export async function selectProjectFolder(placePath) {
  const folder = await selectFolderFromSystem();
  if (!folder) return;
  const projectFile = await findProjectFile(folder);
  if (!projectFile) {
    consoleOut("The folder dosen't contain any project", CONSOLE_TYPE.ALR);
    return;
  }
  openModal(ProjectEditorModal, { projectData: { diskpath: folder, path: placePath }, projectFile });
}
