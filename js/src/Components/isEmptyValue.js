// True for NaN, null, an absent value, the empty text, an empty list and an object without own
// property; 0, false and any other value are not empty.
export function isEmptyValue(value) {
  if (value === undefined || value === null || value === '') return true;
  if (typeof value === 'number') return Number.isNaN(value);
  if (Array.isArray(value)) return value.length === 0;
  if (typeof value === 'object') return Object.keys(value).length === 0;
  return false;
}
