// The load sequence: each step waits for the one before, and the root component comes last, so
// every module it uses finds its values already read.
import App from './App.svelte';
import { loadApis } from './utils/apis.js';
import { listenNetworkLaunchProgress } from './stores/applications.store.js';
import { loadSharedFilePaths } from './stores/store.js';
import { listenBackendLog } from './utils/console.js';
import { init, loadDevFlag, loadFullScreen } from './utils/system.js';
import { loadLocale } from './utils/translation.js';

await loadApis();
await init();
await loadFullScreen();
await loadDevFlag();
await listenBackendLog();
await listenNetworkLaunchProgress();
await loadSharedFilePaths();
await loadLocale();

new App({ target: document.body });
