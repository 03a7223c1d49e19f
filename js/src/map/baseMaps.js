// The two map kinds drawn by Leaflet: the world's tiles, or one picture in plain pixel
// coordinates.
import { core } from '../utils/apis.js';
import { consoleOut, CONSOLE_TYPE } from '../utils/console.js';
import { checkPathExist } from '../utils/system.js';
import L from './leaflet.js';
import {
  GEO_MAX_BOUNDS,
  GEO_MIN_ZOOM,
  isLatLng,
  PICTURE_BOUNDS_VISCOSITY,
  TILE_ATTRIBUTION,
  tileTemplate,
  ZOOM_STEP,
} from './mapSettings.js';
import { getMinimalZoom, pictureViewZoom, pictureZoomRange } from './minimalZoom.js';

// The handlers that pan or zoom; all off on a locked picture map.
const MOVING_HANDLERS = ['dragging', 'touchZoom', 'doubleClickZoom', 'scrollWheelZoom', 'boxZoom', 'keyboard'];

export const layerBounds = (layer) => L.latLngBounds(layer.bounds);

// The centre of the picture's view: its default one, else the middle of the picture.
export function pictureCenter(view, layer) {
  return isLatLng(view.center) ? view.center : layerBounds(layer).getCenter();
}

export const containerSize = (container) => L.point(container.clientWidth, container.clientHeight);

// The picture map of `layer` in `container`, standing where its default `view` is shown (so that
// setting that view moves nothing); `allowed` tells whether the user may pan and zoom. Throws when
// the layer has no bounds.
export function createSpecialMap(container, layer, view, allowed) {
  consoleOut('Creating special Map');
  const bounds = layerBounds(layer);
  if (!bounds.isValid()) throw new Error(`the image layer ${layer.name ?? ''} has no bounds`);
  const minimal = getMinimalZoom(containerSize(container), layer.bounds);
  // Its limits from the start: without them the map cannot stand below zoom 0.
  const [minZoom, maxZoom] = pictureZoomRange(minimal);
  const created = L.map(container, {
    minZoom,
    maxZoom,
    crs: L.CRS.Simple,
    center: pictureCenter(view, layer),
    zoom: pictureViewZoom(view, minimal),
    maxBounds: bounds,
    maxBoundsViscosity: PICTURE_BOUNDS_VISCOSITY,
    zoomDelta: ZOOM_STEP,
    zoomSnap: ZOOM_STEP,
    zoomControl: allowed,
  });
  L.imageOverlay(core.convertFileSrc(layer.path), bounds).addTo(created);
  if (!allowed) {
    for (const handler of MOVING_HANDLERS) created[handler]?.disable();
  }
  return created;
}

// The geographic map in `container`, at its default `view`. Its tiles show at once rather than
// fading in: the page is drawn without the GPU, so each frame of a fade painted the whole map anew,
// and a load's tiles fading beside its projects' checks took some 45 ms of the page's time.
export function createBasicMap(container, view) {
  consoleOut('Creating geographic Map');
  const created = L.map(container, {
    center: view.center,
    zoom: view.zoom,
    maxBounds: GEO_MAX_BOUNDS,
    minZoom: GEO_MIN_ZOOM,
    worldCopyJump: true,
    fadeAnimation: false,
    zoomDelta: ZOOM_STEP,
    zoomSnap: ZOOM_STEP,
  });
  L.tileLayer(tileTemplate(), { attribution: TILE_ATTRIBUTION }).addTo(created);
  return created;
}

// Takes `map` off its container. Leaflet leaves its scroll listener on the container, which the
// next map reuses: through it every map removed would stay reachable, with what it holds.
export function removeMap(map) {
  const container = map.getContainer();
  map.remove();
  L.DomEvent.off(container, 'scroll', map._onScroll, map);
}

// Goes back to the geographic map through `goBack` when the picture of `layer` is not on disk and
// its map is still the one shown (`current`); the answer comes after the map is built.
export function watchPicture(layer, current, goBack) {
  checkPathExist(layer.path).then(
    (found) => {
      if (found !== false || !current()) return;
      consoleOut(
        `The image ${layer.path} could not be found, going back to geographical map`,
        CONSOLE_TYPE.ERR,
        true,
        true,
      );
      goBack();
    },
    (err) => consoleOut(err, CONSOLE_TYPE.ERR),
  );
}
