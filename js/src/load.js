// The load sequence: each step waits for the one before, so every module finds its values
// already read when the root component is created after it.
import { loadApis } from './utils/apis.js';
import { listenBackendLog } from './utils/console.js';
import { init, loadDevFlag, loadFullScreen } from './utils/system.js';
import { loadLocale } from './utils/translation.js';

export async function loadPage() {
  await loadApis();
  await init();
  await loadFullScreen();
  await loadDevFlag();
  await listenBackendLog();
  // The applications store's network_launch_progress subscription, then the shared-files store's
  // paths, come here.
  await loadLocale();
}
