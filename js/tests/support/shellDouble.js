// Stands in for the window shell outside it (tests): the shell's real page-interface script, whose
// requests are answered by a handler instead of the native side. `startPage` begins a new page:
// no listener and no pending request of the one before survives it.
import { installPageInterface } from './pageInterface.js';

const KEY = 'shell-double';
const noNativeSide = () => Promise.reject('no native side');

let handler = noNativeSide;
let page;

// The six modules of the current page's interface.
export let path;
export let fs;
export let core;
export let os;
export let dialog;
export let event;

// What crosses the bridge is JSON: an absent value arrives as null.
const asJson = (value) => (value === undefined ? null : JSON.parse(JSON.stringify(value)));

// The handler sees the request when it is posted; the answer settles it later, never within the
// post, as the native side does.
function answer(to, text) {
  const { instance, id, key, ...request } = JSON.parse(text);
  if (key !== KEY) return;
  new Promise((resolve) => resolve(handler(request)))
    .then(
      (value) => to.settle(KEY, instance, id, true, asJson(value)),
      (error) => to.settle(KEY, instance, id, false, asJson(error)),
    );
}

// A new page whose requests ({kind, ...members} without the envelope) go to `serve`, which gives
// the answer or rejects with the failure; without one every request is rejected.
export function startPage(serve) {
  handler = serve ?? noNativeSide;
  const target = {};
  page = installPageInterface(target, (text) => answer(target.__NEX__, text), { key: KEY });
  ({ path, fs, core, os, dialog, event } = page);
}

// Delivers a native event to the current page's listeners.
export function fireNativeEvent(name, payload) {
  page.deliver(KEY, name, asJson(payload));
}

startPage();
