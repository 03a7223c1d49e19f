// The page-test harness: the shell double, its recorded commands, rendering after the load, and
// small records.
export { connect, connectBridge, quietConsole } from './connect.js';
export { fireNativeEvent } from './shellDouble.js';
export { deferredShown } from './deferredParts.js';
export { renderPage } from './renderPage.js';
export * from './builders.js';
