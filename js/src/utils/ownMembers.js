// Members named by the user's data (attributes, views, CSV columns) are read and set as own ones,
// those named "__proto__" too: read, that name would give the prototype where no such member is;
// assigned, it would set the prototype (and drop a text).
export const ownMember = (object, key) => (object != null && Object.hasOwn(object, key) ? object[key] : undefined);

export function setMember(object, key, value) {
  if (key === '__proto__')
    Object.defineProperty(object, key, { value, writable: true, enumerable: true, configurable: true });
  else object[key] = value;
}
