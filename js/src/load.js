// The load sequence: each step waits for the one before, so every module finds its values
// already read when the root component is created after it.
import { loadApis } from './utils/apis.js';
import { listenNetworkLaunchProgress } from './stores/applications.store.js';
import { loadSharedFilePaths } from './stores/store.js';
import { listenBackendLog } from './utils/console.js';
import { init, loadDevFlag, loadFullScreen } from './utils/system.js';
import { loadLocale } from './utils/translation/i18n.js';

export async function loadPage() {
  await loadApis();
  await init();
  await loadFullScreen();
  await loadDevFlag();
  await listenBackendLog();
  await listenNetworkLaunchProgress();
  await loadSharedFilePaths();
  await loadLocale();
}
