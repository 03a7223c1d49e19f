// Stands in for the window shell's page interface outside the shell (tests, a plain browser):
// commands go to a handler that tests replace, events stay inside this page, dialogs are cancelled.
const noNativeSide = () => Promise.reject('no native side');

let invokeHandler = noNativeSide;

// Routes every `core.invoke(cmd, args)` to `handler`; without one, commands reject again.
export function setInvokeHandler(handler) {
  invokeHandler = handler ?? noNativeSide;
}

const listeners = new Map();

// Delivers an event to this page's listeners, as the native side would.
export function fireEvent(name, payload) {
  for (const handler of [...(listeners.get(name) ?? [])]) handler({ event: name, payload });
}

export const path = {
  sep: '/',
  join: async (...parts) => parts.join('/').replace(/\/+/g, '/'),
};

export const fs = {
  readDir: noNativeSide,
};

export const core = {
  invoke: async (cmd, args) => invokeHandler(cmd, args),
  convertFileSrc: (filePath) => `nex-file://localhost/${encodeURIComponent(filePath)}`,
};

export const os = {
  EOL: '\n',
};

export const dialog = {
  open: async () => null,
  save: async () => null,
  ask: async () => false,
};

export const event = {
  listen: async (name, handler) => {
    if (!listeners.has(name)) listeners.set(name, []);
    const handlers = listeners.get(name);
    handlers.push(handler);
    return () => {
      const at = handlers.indexOf(handler);
      if (at >= 0) handlers.splice(at, 1);
    };
  },
  emit: (name, payload) => Promise.resolve().then(() => fireEvent(name, payload)),
};
