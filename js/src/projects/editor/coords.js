// The editor's coordinate texts: "a, b" with plain decimal numbers, read into a rounded pair.
import { MAP_GEO, roundCoord } from '../../stores/mapType.store.js';

// No space before the comma or around the text, no plus sign, no exponent.
const COORDS_TEXT = /^-?[0-9][0-9]*\.?[0-9]*, *-?[0-9][0-9]*\.?[0-9]*$/;

// The pair of `text` rounded for the map `kind`; null when the text is not a pair.
export function strToCoords(text, kind) {
  if (typeof text !== 'string' || !COORDS_TEXT.test(text)) return null;
  const parts = text.split(',');
  if (parts.length !== 2) return null;
  return roundCoord(parts.map(Number), kind);
}

// The text of the record's first position on the map `kind`; empty when it has none.
export function getProjectCoords(record, kind) {
  const coordinates = record?.positions?.find((position) => position.type === kind)?.coordinates;
  return Array.isArray(coordinates) ? coordinates.join(', ') : '';
}

// A field left empty (or white space only) is valid: it drops that position. The map kind only
// changes the rounding, never the validity.
export function isValidCoordsText(text) {
  return !text?.trim() || strToCoords(text, MAP_GEO) !== null;
}
