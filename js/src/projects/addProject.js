// The menu's roads to the project editor: a project folder added as the list's other buttons add
// one, or an empty folder to create a project in with Korvel Manager.
import { ProjectEditorModal } from '../deferredParts.js';
import { selectProjectFolder } from './projectFolder.js';
import { openModal } from '../stores/modal.store.js';
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { getProjectFileDefault, isEmpty, selectFolderFromSystem } from '../utils/system.js';

// A folder that cannot be read counts as not empty.
async function createAt(place) {
  const folder = await selectFolderFromSystem();
  if (!folder) return;
  if ((await isEmpty(folder)) !== true) {
    consoleOut('There is already data at this location. Please select another folder', CONSOLE_TYPE.ERR, true, true);
    return;
  }
  const projectFile = await getProjectFileDefault();
  if (!projectFile) return;
  openModal(ProjectEditorModal, { projectData: { diskpath: folder, path: place }, projectFile, create: true });
}

// Opens the editor on a folder the administrator chooses, for a project placed at `place`.
export function addProjectAt(place, create) {
  return create ? createAt(place) : selectProjectFolder(place);
}
