// How a chosen path is stored in a configuration file: inside the dialog's folder it is written
// relative to it, elsewhere absolute; always with forward slashes. A folder counts only at a
// separator boundary, so a sibling sharing its name as a prefix stays absolute.

const isSeparator = (character) => character === '\\' || character === '/';

// The part of `filePath` below `folder` ('' for the folder itself); undefined when outside.
function below(filePath, folder) {
  if (typeof filePath !== 'string' || !folder || !filePath.startsWith(folder)) return undefined;
  const rest = filePath.slice(folder.length);
  if (rest === '' || isSeparator(folder.at(-1))) return rest;
  return isSeparator(rest[0]) ? rest.slice(1) : undefined;
}

const forwardSlashes = (text) => text.replaceAll('\\', '/');

// A browsed single path: relative to the entry folder when below it.
export function storedEditedPath(chosen, entryFolder) {
  const rest = below(chosen, entryFolder);
  return forwardSlashes(rest ? rest : chosen);
}

// A path added to a list: the start folder becomes `relativeKey` (the placeholder the hosted
// application expands); without a key the path stays absolute.
export function storedAddedPath(chosen, startFolder, relativeKey) {
  const rest = relativeKey ? below(chosen, startFolder) : undefined;
  if (rest === undefined) return forwardSlashes(chosen);
  return forwardSlashes(rest === '' ? relativeKey : `${relativeKey}/${rest}`);
}
