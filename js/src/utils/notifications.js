// The toast queue. Only the first toast counts down; every change of the queue restarts its count.
import { derived, get, writable } from 'svelte/store';

export const TIMEOUT = 3000;

// Default of optional callbacks.
export const NOOP = () => {};

const _notifications = writable([]);

const randomId = () => '_' + Math.random().toString(36).slice(2, 11);

// An id that no toast of the queue holds: two toasts with one id could not be told apart.
function newId(items) {
  let id = randomId();
  while (items.some((item) => item.id === id)) id = randomId();
  return id;
}

// The derived store's clean-up runs before each change and after the last subscriber leaves, so
// the head's timer never outlives the list it was started for and runs only while someone watches.
const { subscribe } = derived(
  _notifications,
  (list, set) => {
    set(list);
    if (list.length === 0) return undefined;
    const timer = setTimeout(() => _notifications.update((items) => items.slice(1)), list[0].timeout);
    return () => clearTimeout(timer);
  },
  [],
);

export const notifications = {
  subscribe,
  send(message, type = 'INFO', timeout = TIMEOUT) {
    _notifications.update((items) => [...items, { id: newId(items), type, message, timeout }]);
  },
  remove(id) {
    // An unknown id (a toast already leaving) must not count as a change.
    const items = get(_notifications);
    if (items.some((item) => item.id === id)) _notifications.set(items.filter((item) => item.id !== id));
  },
};
