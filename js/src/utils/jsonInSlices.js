// JSON text of a saved file as JSON.stringify(value, null, indent) writes it, its long lists a slice
// of elements at a time with the page drawing in between: 20,000 projects take a while to write.
import { nextTask } from './nextTask.js';

// Elements written between two turns of the page.
const SLICE = 2000;

const ownForm = (value) => typeof value === 'object' && value !== null && typeof value.toJSON !== 'function';
const isPlainObject = (value) => ownForm(value) && !Array.isArray(value);
const isLongList = (value) => ownForm(value) && Array.isArray(value) && value.length > SLICE;

// A value's text on a line that starts with `line` (a line break and its indentation); absent for
// what JSON leaves out (undefined, functions). The texts of JSON hold no line break of their own.
const nested = (value, indent, line) => JSON.stringify(value, null, indent)?.replaceAll('\n', line);

async function listText(list, indent, line) {
  const inner = line + indent;
  const elements = [];
  for (let at = 0; at < list.length; at += SLICE) {
    if (at) await nextTask();
    for (const element of list.slice(at, at + SLICE)) elements.push(inner + (nested(element, indent, inner) ?? 'null'));
  }
  return `[${elements.join(',')}${line}]`;
}

// `indent` is not empty: the text is written on lines.
export async function jsonInSlices(value, indent) {
  if (!isPlainObject(value)) return JSON.stringify(value, null, indent);
  const line = `\n${indent}`;
  const members = [];
  for (const [key, member] of Object.entries(value)) {
    const text = isLongList(member) ? await listText(member, indent, line) : nested(member, indent, line);
    if (text !== undefined) members.push(`${line}${JSON.stringify(key)}: ${text}`);
  }
  return members.length ? `{${members.join(',')}\n}` : '{}';
}
