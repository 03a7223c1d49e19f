// The two attribute lists of the view editor: the attributes still available and the view's own,
// in the view's order. Each operation gives new lists and leaves unknown names alone.

export const BASE = 'base';
export const VIEW = 'view';

const without = (list, name) => list.filter((entry) => entry !== name);

// Moves `name` from the available list to the end of the view's list.
export function addAttribute({ available, chosen }, name) {
  if (!available.includes(name)) return { available, chosen };
  return { available: without(available, name), chosen: [...chosen, name] };
}

// Moves `name` from the view's list to the end of the available list.
export function removeAttribute({ available, chosen }, name) {
  if (!chosen.includes(name)) return { available, chosen };
  return { available: [...available, name], chosen: without(chosen, name) };
}

function swapWithNeighbour(lists, name, step) {
  const at = lists.chosen.indexOf(name);
  const other = at + step;
  if (at === -1 || other < 0 || other >= lists.chosen.length) return lists;
  const chosen = [...lists.chosen];
  [chosen[at], chosen[other]] = [chosen[other], chosen[at]];
  return { available: lists.available, chosen };
}

export const ascendAttribute = (lists, name) => swapWithNeighbour(lists, name, -1);
export const descendAttribute = (lists, name) => swapWithNeighbour(lists, name, 1);

// The list a drop lands in, from the element recorded under the pointer: a list itself, the
// available list's free area, or an attribute button standing for the list that holds it.
export function dropList(recordedId, available) {
  if (recordedId === BASE || recordedId === VIEW) return recordedId;
  return recordedId === 'vracAttr' || available.includes(recordedId) ? BASE : VIEW;
}

// The lists after dropping `name`, dragged out of `origin`, on the element recorded as `recordedId`;
// a drop without a target element, or back on its own list, changes nothing.
export function dropAttribute(lists, { origin, recordedId, name }) {
  if (!origin || !recordedId || !name) return lists;
  const target = dropList(recordedId, lists.available);
  if (target === origin) return lists;
  return target === BASE ? removeAttribute(lists, name) : addAttribute(lists, name);
}
