// Opening a project with the executable chosen on its launch button.
import { markOpenedNow } from '../stores/projects.store.js';
import { openProject } from '../utils/system.js';

// The native side starts nothing for an executable without a text version: an unknown one is sent
// as the empty text.
export const withTextVersion = (exec) => ({
  ...exec,
  version: exec.version === undefined || exec.version === null ? '' : String(exec.version),
});

// Marks the project opened now (the details and the recent list follow at once), then starts it;
// the answer comes only when the program ends, so it is not awaited.
export function launchProject(record, exec) {
  markOpenedNow(record.id);
  openProject(record.diskpath, withTextVersion(exec), false, false);
}
