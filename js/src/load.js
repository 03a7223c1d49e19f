// The load sequence: the page interface first, then every value the pages read once, asked
// together (only the shared files' paths wait, for init's answers), so every module finds its
// values already read when the root component is created after it. The shared files' load starts
// here too: the config stores are set from them before that component is made, unless the files
// are slow to come; data.json's stores follow once the first screen is built. What the first screen
// would set up on its way is set up meanwhile.
import { prepareRowOrder } from './projects/rowOrder.js';
import { loadApis } from './utils/apis.js';
import { listenNetworkLaunchProgress } from './stores/applications.store.js';
import { loadSharedFilePaths, startSharedFilesLoad } from './stores/store.js';
import { listenBackendLog } from './utils/console.js';
import { init, loadDevFlag, loadFullScreen } from './utils/system.js';
import { loadLocale, prepareLanguageNames } from './utils/translation/i18n.js';

export async function loadPage() {
  await loadApis();
  const loaded = Promise.all([
    init().then(loadSharedFilePaths).then(startSharedFilesLoad),
    loadFullScreen(),
    loadDevFlag(),
    listenBackendLog(),
    listenNetworkLaunchProgress(),
    loadLocale(),
  ]);
  // While the answers cross the bridge, the page has nothing else to do.
  setTimeout(() => {
    prepareLanguageNames();
    prepareRowOrder();
  });
  await loaded;
}
