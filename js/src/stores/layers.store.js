// The one image layer the picture map shows (a list of 0 or 1 layer records).
import { writable } from 'svelte/store';
import { computeRootPath } from '../utils/system.js';

export const LayerPrototype = {
  type: 'image',
  name: '',
  path: '',
  diskpath: '',
  id: 0,
  bounds: [],
  initialZoom: 0,
  minimalZoom: -1,
  positionCenter: [],
  isDeleted: false,
  defaultZoom: 0,
  defaultCenter: [0, 0],
};

export const mapLayers = writable([]);

// Only the record's own fields are taken; the new layer replaces the list.
export function addLayer(record) {
  if (!record) return false;
  const layer = { ...record, id: 0 };
  if (layer.name === undefined) layer.name = 'Layer Custom';
  mapLayers.set([layer]);
  return true;
}

// A layer for a picture of `width` by `height` pixels; every other field falls back on the prototype.
export async function createLayerData(path, width, height) {
  return Object.assign(Object.create(LayerPrototype), {
    path,
    diskpath: await computeRootPath(path),
    bounds: [
      [0, 0],
      [height, width],
    ],
    positionCenter: [height / 2, width / 2],
  });
}
