// The window shell's real page-interface script, run in a test without a webview: the script
// posts its requests to `post` instead of the webview's message channel.
import source from '../../../backend/src/shell/page_interface.js?raw';
import header from '../../../backend/src/shell/resources.h?raw';

// The local-file address prefix the shell gives the script, read from the shell itself.
export const LOCAL_PREFIX = header.match(/kLocalPrefix = "([^"]*)"/)[1];

// Installs the script on `target` (the page's window, or a stand-in object) with the settings
// the shell would pass; gives the installed interface. `post` receives each request's JSON text.
export function installPageInterface(target, post, { key = 'launch-key', sep = '/', eol = '\n' } = {}) {
  target.webkit = { messageHandlers: { bridge: { postMessage: (text) => post(text) } } };
  // The file is one function expression after its comment lines.
  const script = new Function('window', `return (\n${source}\n);`)(target);
  script({ key, sep, eol, localPrefix: LOCAL_PREFIX });
  return target.__NEX__;
}
