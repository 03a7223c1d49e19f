// The window shell's page interface: `window.__NEX__` with the six modules the pages use (path, fs,
// core, os, dialog, event). The shell injects this file at the start of every page it serves and
// calls it with its per-launch settings. Requests travel as JSON text through the `bridge` script
// message channel; the native side answers through `settle` and sends events through `deliver`,
// both of which accept only calls carrying this launch's key, held here and nowhere else.
(function (config) {
  'use strict';

  const { key, sep, eol, localPrefix } = config;
  // Tells answers meant for this page apart from those meant for a page it replaced.
  const instance = Array.from(crypto.getRandomValues(new Uint32Array(4)), (n) => n.toString(36)).join('');
  const pending = new Map();
  const listeners = new Map();
  let nextId = 1;

  // JSON.stringify writes a lone surrogate as a \uD800-\uDFFF escape, which the native reader
  // refuses, so the whole request would go unanswered: it becomes U+FFFD, as invalid bytes do on
  // the way back. Escaped backslashes are matched first so that the escapes stay aligned.
  function wellFormedJson(value, replacer = undefined) {
    const text = JSON.stringify(value, replacer);
    // Mostly there is none: a long request is spared the scan.
    if (!text.includes('\\ud')) return text;
    return text.replace(/\\\\|\\ud[89a-f][0-9a-f]{2}/gi, (escape) =>
      escape === '\\\\' ? escape : '\\ufffd',
    );
  }

  const reason = (error) => (error && error.message ? error.message : error);

  // A request longer than this many characters is posted in parts, a frame apart, which the native
  // side joins: one message of megabytes holds the page without a frame while it is copied out,
  // and parts a task apart went out back to back. Long text answers come the same way, the page
  // asking for each next part.
  const PART_LENGTH = 1 << 20;
  // A window not shown draws no frame: the parts go on after a moment without one.
  const FRAME_WAIT_MS = 100;
  const nextFrame = () =>
    new Promise((resolve) => {
      requestAnimationFrame(() => setTimeout(resolve));
      setTimeout(resolve, FRAME_WAIT_MS);
    });
  const post = (text) => window.webkit.messageHandlers.bridge.postMessage(text);

  // Where the part from `start` ends: never between the two halves of a surrogate pair, which
  // could not be written on their own.
  function partEnd(text, start) {
    const end = Math.min(start + PART_LENGTH, text.length);
    const high = text.charCodeAt(end - 1);
    return end < text.length && high >= 0xd800 && high <= 0xdbff ? end - 1 : end;
  }

  // The parts of `text`, each under PART_LENGTH.
  function partsOf(text) {
    const parts = [];
    for (let at = 0; at < text.length; at = partEnd(text, at)) parts.push(text.slice(at, partEnd(text, at)));
    return parts;
  }

  // `parts` are texts, or functions that give one when their part is posted.
  async function postInParts(id, parts) {
    for (let at = 0; at < parts.length; at += 1) {
      if (at) await nextFrame();
      const part = typeof parts[at] === 'function' ? parts[at]() : parts[at];
      post(JSON.stringify({ key, instance, id, kind: 'request.part', at, count: parts.length, text: part }));
    }
  }

  // A text longer than a part (a file's content) stands in the request's JSON text as a mark; in
  // the parts, each slice of it is written as JSON when its own part is posted: the whole of a
  // file's content written at once, then joined and cut, held the page. A slice never ends inside
  // a surrogate pair, so the slices' texts join to the whole's. A mark holds this page's random
  // instance, which no text of a request holds.
  const mark = (at) => `\u0000${instance}:${at}`;

  // The request's JSON text when it is short, else its parts.
  function requestText(message) {
    const long = [];
    const text = wellFormedJson(message, (_, value) =>
      typeof value === 'string' && value.length > PART_LENGTH ? mark(long.push(value) - 1) : value,
    );
    if (!long.length) return text.length > PART_LENGTH ? partsOf(text) : text;
    const parts = [];
    let rest = text;
    long.forEach((value, at) => {
      // Between the quotes of the mark's JSON text, which stay those of the long text's.
      const [before, after] = rest.split(JSON.stringify(mark(at)).slice(1, -1));
      parts.push(...partsOf(before));
      for (const slice of partsOf(value)) parts.push(() => wellFormedJson(slice).slice(1, -1));
      rest = after;
    });
    parts.push(...partsOf(rest));
    return parts;
  }

  function request(kind, members) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      let text;
      try {
        text = requestText({ ...members, key, instance, id, kind });
      } catch (error) {
        // Cyclic, far too deep, or a value JSON has no form for.
        reject(`the request cannot be written as JSON: ${reason(error)}`);
        return;
      }
      pending.set(id, { resolve, reject });
      const unreachable = (error) => {
        pending.delete(id);
        reject(`the window shell cannot be reached: ${reason(error)}`);
      };
      try {
        if (typeof text === 'string') post(text);
        else postInParts(id, text).catch(unreachable);
      } catch (error) {
        unreachable(error);
      }
    });
  }

  // The other parts of a long text answer, each asked for once the one before it is in.
  async function joinParts(of, first, count) {
    const parts = [first];
    for (let at = 1; at < count; at += 1) parts.push(await request('answer.part', { of, at }));
    return parts.join('');
  }

  function settle(givenKey, givenInstance, id, ok, value, parts = 1) {
    if (givenKey !== key || givenInstance !== instance) return;
    const waiter = pending.get(id);
    if (!waiter) return;
    pending.delete(id);
    if (parts > 1) joinParts(id, value, parts).then(ok ? waiter.resolve : waiter.reject, waiter.reject);
    else if (ok) waiter.resolve(value);
    else waiter.reject(value);
  }

  function dispatch(event, payload) {
    const handlers = listeners.get(event);
    if (!handlers) return;
    for (const handler of [...handlers]) {
      try {
        handler({ event, payload });
      } catch (error) {
        console.error(`listener of ${event} failed`, error);
      }
    }
  }

  function deliver(givenKey, event, payload) {
    if (givenKey === key) dispatch(event, payload);
  }

  // The native side's answers and events of one turn, in order: a JSON list of ["settle",
  // instance, id, ok, value, parts] and ["deliver", event, payload] entries.
  function receive(givenKey, batch) {
    if (givenKey !== key) return;
    for (const [kind, ...members] of JSON.parse(batch)) {
      if (kind === 'settle') settle(givenKey, ...members);
      else if (kind === 'deliver') deliver(givenKey, ...members);
    }
  }

  // Path joining by the native path rules: each piece joined to the text before it (a piece with
  // its own prefix replaces it, a rooted piece keeps only its prefix in Windows syntax), then the
  // normal form: the prefix as written (with / in POSIX syntax), empty and "." names dropped, ".."
  // folded (dropped at the top), and a relative path kept from reading as a drive.
  const windows = sep === '\\';
  const isSeparator = (c) => c === '\\' || c === '/';
  const isDrive = (text) => windows && /^[A-Za-z]:/.test(text);

  function nameEnd(text, from) {
    let end = from;
    while (end < text.length && !isSeparator(text[end])) end += 1;
    return end;
  }

  // Where the prefix (a drive or a device in Windows syntax, a network share in both) and the
  // root separator end.
  function head(text) {
    let prefix = 0;
    if (isDrive(text)) {
      prefix = 2;
    } else if (isSeparator(text[0]) && isSeparator(text[1])) {
      if (windows && (text[2] === '.' || text[2] === '?') && isSeparator(text[3])) {
        prefix = nameEnd(text, 4);
      } else {
        const server = nameEnd(text, 2);
        const share = server > 2 && server < text.length ? nameEnd(text, server + 1) : server;
        if (share > server + 1) prefix = share;
      }
    }
    return { prefix, root: isSeparator(text[prefix]) ? prefix + 1 : prefix };
  }

  function joinTwo(folder, piece) {
    const { prefix, root } = head(piece);
    if (prefix > 0 || (root > 0 && !windows)) return piece;
    if (root > 0) return folder.slice(0, head(folder).prefix) + piece;
    return folder === '' || isSeparator(folder[folder.length - 1]) ? folder + piece : folder + sep + piece;
  }

  function normalForm(text) {
    const { prefix, root } = head(text);
    const names = [];
    for (const name of text.slice(root).split(/[\\/]/)) {
      if (name === '..') names.pop();
      else if (name !== '' && name !== '.') names.push(name);
    }
    const start = windows ? text.slice(0, prefix) : text.slice(0, prefix).replaceAll('\\', '/');
    const relative = root === 0 && names.length > 0 && isDrive(names[0]) ? `.${sep}` : '';
    return start + (root > prefix ? sep : '') + relative + names.join(sep);
  }

  function join(...parts) {
    if (!parts.every((part) => typeof part === 'string')) {
      return Promise.reject('path.join: every part must be a text');
    }
    return Promise.resolve(parts.length === 0 ? '' : normalForm(parts.reduce(joinTwo)));
  }

  function readDir(path, options = {}) {
    if (typeof path !== 'string') return Promise.reject('fs.readDir: the path must be a text');
    return request('readDir', { path, recursive: Boolean(options && options.recursive) });
  }

  function invoke(cmd, args = {}) {
    if (typeof cmd !== 'string') return Promise.reject('core.invoke: the command must be a text');
    return request('invoke', { cmd, args });
  }

  function convertFileSrc(path) {
    return localPrefix + encodeURIComponent(path);
  }

  function open(options = {}) {
    return request('dialog.open', { options: options || {} });
  }

  function save(options = {}) {
    return request('dialog.save', { options: options || {} });
  }

  function ask(message, options = {}) {
    const settings = typeof options === 'string' ? { title: options } : options || {};
    return request('dialog.ask', { message: String(message), options: settings });
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') return Promise.reject('event.listen: the handler must be a function');
    if (!listeners.has(event)) listeners.set(event, new Set());
    // One registration per call, even of the same function twice.
    const registration = (delivered) => handler(delivered);
    listeners.get(event).add(registration);
    return Promise.resolve(() => {
      const handlers = listeners.get(event);
      if (handlers) handlers.delete(registration);
    });
  }

  function emit(event, payload) {
    return Promise.resolve().then(() => dispatch(event, payload));
  }

  const api = Object.freeze({
    path: Object.freeze({ join, sep }),
    fs: Object.freeze({ readDir }),
    core: Object.freeze({ invoke, convertFileSrc }),
    os: Object.freeze({ EOL: eol }),
    dialog: Object.freeze({ open, save, ask }),
    event: Object.freeze({ listen, emit }),
    settle,
    deliver,
    receive,
  });
  Object.defineProperty(window, '__NEX__', { value: api, enumerable: false, configurable: false, writable: false });
})
