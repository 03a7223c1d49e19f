// Components the first screen does not show stay out of the first bundle: each is loaded from its
// own stored file the first time it is shown, then kept.
import { consoleOut, CONSOLE_TYPE, errorText } from './console.js';

const DEFERRED = Symbol('deferred component');

export function deferredComponent(name, importer) {
  let loading = null;
  const load = () => {
    loading ??= importer().then(
      (module) => module.default,
      (err) => {
        // A later opening tries again.
        loading = null;
        consoleOut(`The part ${name} of the page could not be loaded: ${errorText(err)}`, CONSOLE_TYPE.ERR, true, true);
        throw err;
      },
    );
    return loading;
  };
  return { [DEFERRED]: true, load };
}

export const isDeferred = (component) => Boolean(component?.[DEFERRED]);
