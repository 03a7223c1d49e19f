// Where the map looks: the default view of each kind, setting it, keeping the current one as the
// default, and flying to a project.
import { get } from 'svelte/store';
import { mapLayers } from '../stores/layers.store.js';
import { getCoordProject, layersOptions, MAP_GEO, mapDisplayed } from '../stores/mapType.store.js';
import { PROJECTS } from '../stores/projects.store.js';
import { evaluateDirty } from '../stores/store.js';
import { consoleOut } from '../utils/console.js';
import { containerSize, pictureCenter } from './baseMaps.js';
import { flyZoom, isLatLng, layerDefaultView, sameView } from './mapSettings.js';
import { getMinimalZoom, pictureViewZoom, pictureZoomRange } from './minimalZoom.js';

// Sets the view of `map`: the picture map of `picture` when given, else the geographic map. With
// `keep` and `allowed` the picture map stays where the user left it, within its new limits.
// Answers whether the markers must be drawn again: after the picture's default view is set, and
// when the picture's zoom limits changed (the cluster group keeps the zoom range it was drawn in,
// and loses its markers at a zoom outside it).
export function applyView(map, container, { picture, geoView, pictureView, keep, allowed }) {
  if (!containerSize(container).equals(map.getSize())) map.invalidateSize();
  if (!picture) {
    map.setView(geoView.center, geoView.zoom, { animate: true });
    return false;
  }
  const minimal = getMinimalZoom(map.getSize(), picture.bounds);
  const [low, high] = pictureZoomRange(minimal);
  const limitsChanged = map.getMinZoom() !== low;
  if (keep && allowed) {
    // Into the new limits at once: markers drawn again while a zoom runs do not show.
    map.setView(map.getCenter(), Math.min(Math.max(map.getZoom(), low), high), { animate: false });
    map.setMinZoom(low);
    map.setMaxZoom(high);
    return limitsChanged;
  }
  map.setMinZoom(low);
  map.setMaxZoom(high);
  const center = pictureCenter(pictureView, picture);
  // A map built at this view has nothing to move: zooming to where it stands would still move every
  // marker and draw them all again when the zoom ends.
  if (map.getZoom() !== pictureViewZoom(pictureView, minimal) || !map.getCenter().equals(center)) {
    map.setZoom(pictureView.zoom ?? minimal ?? 0);
    map.setView(center, pictureView.zoom ?? 0, { animate: true });
  }
  return true;
}

// The geographic default view that the layer options give, when it is a new one.
export function newGeoView(options, current) {
  const view = { center: options?.defaultCenter, zoom: options?.defaultZoom };
  return isLatLng(view.center) && Number.isFinite(view.zoom) && !sameView(view, current) ? view : undefined;
}

// The picture default view after the layers changed to `list`: the first layer's own view, else
// its centre at the minimal zoom for `mapSize` (none without a map). `changed` tells whether the
// layer's own view replaced another one.
export function nextPictureView(list, current, mapSize) {
  const layer = list?.[0];
  const own = layerDefaultView(layer);
  if (own) return { view: own, changed: !sameView(own, current) };
  const zoom = mapSize ? getMinimalZoom(mapSize, layer?.bounds) : undefined;
  return { view: { center: layer?.positionCenter, zoom }, changed: false };
}

// Keeps the current view of `map` as the default of the kind shown; the data becomes dirty.
export function saveDefaultMapView(map, picture) {
  const { lat, lng } = map.getCenter();
  const view = { defaultCenter: [lat, lng], defaultZoom: map.getZoom() };
  if (picture) mapLayers.update((list) => (list.length ? [{ ...list[0], ...view }, ...list.slice(1)] : list));
  else layersOptions.update((options) => ({ ...options, ...view }));
  evaluateDirty();
}

// Flies `map` to the project `id`; the locked picture map does not move.
export function focusProject(map, id, allowed) {
  const store = id === null || id === undefined ? undefined : PROJECTS[id];
  const record = store && get(store);
  if (!record || record.isDeleted) return;
  const kind = get(mapDisplayed);
  const coords = getCoordProject(record, kind);
  consoleOut(`Project selected : ${record.name} at ${coords} position`);
  if (isLatLng(coords) && map && (kind === MAP_GEO || allowed)) map.flyTo(coords, flyZoom(kind));
}
