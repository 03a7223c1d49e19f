// The options menu of the editor's autoload entries: the entry whose menu is open and where the
// menu stands. The editor provides it to its rows through a context.
import { getContext, setContext } from 'svelte';
import { writable } from 'svelte/store';

const KEY = Symbol('autoload menu');
const CLOSED = { editedAutoload: '', posX: 0, posY: 0 };

// A closed menu, given to the components below the caller.
export function provideAutoloadMenu() {
  const menu = writable(CLOSED);
  setContext(KEY, menu);
  return menu;
}

export const autoloadMenu = () => getContext(KEY);

// Opens the menu for `element` where the click fell within the clicked element's positioned
// container, or closes it when it is already open for that element. The click goes no further.
export function openAutoloadOptions(menu, event, element) {
  event.stopPropagation();
  const box = event.currentTarget.offsetParent?.getBoundingClientRect();
  menu.update(({ editedAutoload }) =>
    editedAutoload === element
      ? CLOSED
      : { editedAutoload: element, posX: event.clientX - (box?.left ?? 0), posY: event.clientY - (box?.top ?? 0) },
  );
}

// Closes the menu when it is open for `element`.
export function closeAutoloadMenu(menu, element) {
  menu.update((state) => (state.editedAutoload === element ? CLOSED : state));
}
