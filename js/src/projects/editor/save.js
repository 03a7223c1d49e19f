// What the editor writes back: only the fields it edits, so whatever the project's check or
// another page changed meanwhile (file kind, availability, last opening, favourite) stays.
import { mapType } from '../../stores/mapType.store.js';
import { addProject, getProjectStore, regenerateAllPaths } from '../../stores/projects.store.js';
import { computeRootPath } from '../../utils/system.js';
import { strToCoords } from './coords.js';

// One position per map kind whose text reads as a pair, geographic first; any other kind is dropped.
export function positionsFrom(coordTexts) {
  return mapType.flatMap((kind) => {
    const coordinates = strToCoords(coordTexts[kind] ?? '', kind);
    return coordinates ? [{ type: kind, coordinates }] : [];
  });
}

// `entries` are the attribute fields ({name, value}); `category` the chosen category path, empty
// for the root.
export function editedFields(copy, { entries, coordTexts, category }) {
  return {
    name: copy.name,
    diskpath: copy.diskpath,
    path: category,
    attributes: { ...copy.attributes, ...Object.fromEntries(entries.map(({ name, value }) => [name, value])) },
    positions: positionsFrom(coordTexts),
  };
}

// A new project joins the list with its folder in stored form (the folder dialog gives it whole),
// so it stays valid when the package moves; an edited one takes the fields in its own store, found
// by id.
export async function writeBack(copy, fields, isNew) {
  if (isNew) addProject({ ...copy, ...fields, diskpath: await computeRootPath(fields.diskpath) });
  else getProjectStore(copy.id)?.update((record) => ({ ...record, ...fields }));
  regenerateAllPaths();
}
