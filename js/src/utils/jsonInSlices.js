// JSON text of a saved file as JSON.stringify(value, null, indent) writes it, its long lists a slice
// of elements at a time with a frame drawn in between: 20,000 projects take a while to write.
import { nextFrame } from './nextFrame.js';
import { nextTask } from './nextTask.js';

// Elements written between two frames: slices a task apart ran back to back without one.
const SLICE = 2000;

const ownForm = (value) => typeof value === 'object' && value !== null && typeof value.toJSON !== 'function';
const isPlainObject = (value) => ownForm(value) && !Array.isArray(value);
const isLongList = (value) => ownForm(value) && Array.isArray(value) && value.length > SLICE;

// A value's text on a line that starts with `line` (a line break and its indentation); absent for
// what JSON leaves out (undefined, functions). The texts of JSON hold no line break of their own.
const nested = (value, indent, line) => JSON.stringify(value, null, indent)?.replaceAll('\n', line);

// Adds the list's text to `pieces`. Each slice is written as a list of its own, one level deeper,
// whose elements are taken from between its brackets: a few long texts rather than a few for
// every element.
async function listText(list, indent, line, pieces) {
  pieces.push('[');
  for (let at = 0; at < list.length; at += SLICE) {
    if (at) await nextFrame();
    const text = nested(list.slice(at, at + SLICE), indent, line);
    pieces.push(at ? ',' : '', text.slice(1, -line.length - 1));
  }
  pieces.push(line, ']');
}

// `indent` is not empty: the text is written on lines. A text of megabytes is joined once, in a
// turn of its own.
export async function jsonInSlices(value, indent) {
  if (!isPlainObject(value)) return JSON.stringify(value, null, indent);
  const line = `\n${indent}`;
  const pieces = [];
  for (const [key, member] of Object.entries(value)) {
    const head = [pieces.length ? ',' : '{', line, JSON.stringify(key), ': '];
    if (isLongList(member)) {
      pieces.push(...head);
      await listText(member, indent, line, pieces);
    } else {
      const text = nested(member, indent, line);
      if (text !== undefined) pieces.push(...head, text);
    }
  }
  if (!pieces.length) return '{}';
  pieces.push('\n}');
  await nextTask();
  return pieces.join('');
}
