// An administrator places a project: while `picking` holds its id, the map shows a crosshair and
// a click on the map becomes the project's position of the kind shown.
import { get } from 'svelte/store';
import { roundCoord } from '../stores/mapType.store.js';
import { getProjectStore, picking } from '../stores/projects.store.js';
import { placePosition } from './positions.js';

const placingId = () => get(picking);
export const isPicking = () => placingId() !== null && placingId() !== undefined;

// Makes the point `latlng` the position of `kind` of the project being placed, and ends the
// placing; answers whether a project was placed.
export function placeProject(latlng, kind) {
  const store = isPicking() ? getProjectStore(placingId()) : undefined;
  if (!store) return false;
  const coords = roundCoord([latlng.lat, latlng.lng], kind);
  store.update((record) => ({ ...record, positions: placePosition(record, kind, coords) }));
  picking.set(null);
  return true;
}

// Shows on the map whether the project `id` is being placed: the cursor, and its marker taken off
// until it has its new place.
export function showPicking(container, map, cluster, id) {
  if (id === null || id === undefined) {
    container.style.cursor = 'default';
    return;
  }
  container.style.cursor = 'crosshair';
  map?.closePopup();
  const marker = cluster?.getLayers().find((candidate) => candidate.options.project_id === id);
  if (marker) cluster.removeLayer(marker);
}
