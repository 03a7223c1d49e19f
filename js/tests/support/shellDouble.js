// Stands in for the window shell outside it (tests): the shell's real page-interface script, whose
// message channel goes to a handler of canned answers (`startPage`) or to nex-bridge
// (`startPageOn`). Each start begins a new page: no listener and no pending request of the one
// before survives it.
import { installPageInterface } from './pageInterface.js';

const KEY = 'shell-double';
const noNativeSide = () => Promise.reject('no native side');

let page;
let pageKey;

// The six modules of the current page's interface.
export let path;
export let fs;
export let core;
export let os;
export let dialog;
export let event;

// What crosses the bridge is JSON: an absent value arrives as null.
const asJson = (value) => (value === undefined ? null : JSON.parse(JSON.stringify(value)));

// A new page with the key `key`; `post(page, text)` receives each request the page posts. `eol`
// is the platform line ending the page sees (LF unless given).
function open(key, post, { eol } = {}) {
  const target = {};
  page = installPageInterface(target, (text) => post(target.__NEX__, text), { key, eol });
  pageKey = key;
  ({ path, fs, core, os, dialog, event } = page);
}

// A new page whose requests ({kind, ...members} without the envelope) go to `serve`, which gives
// the answer or rejects with the failure; without one every request is rejected. `serve` sees a
// request when it is posted; the answer settles it later, never within the post, as the native
// side does.
export function startPage(serve = noNativeSide, platform = {}) {
  open(
    KEY,
    (to, text) => {
      const { instance, id, key, ...request } = JSON.parse(text);
      if (key !== KEY) return;
      new Promise((resolve) => resolve(serve(request))).then(
        (value) => to.settle(KEY, instance, id, true, asJson(value)),
        (error) => to.settle(KEY, instance, id, false, asJson(error)),
      );
    },
    platform,
  );
}

// A new page whose channel is `channel` ({key, post(page, text)}), such as nex-bridge's.
export function startPageOn(channel, platform = {}) {
  open(channel.key, (to, text) => channel.post(to, text), platform);
}

// Delivers a native event to the current page's listeners.
export function fireNativeEvent(name, payload) {
  page.deliver(pageKey, name, asJson(payload));
}

startPage();
