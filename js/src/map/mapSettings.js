// Fixed settings of the two map kinds.
import { MAP_GEO } from '../stores/mapType.store.js';

export const GEO_MAX_BOUNDS = [
  [-90, -180],
  [90, 180],
];
export const GEO_MIN_ZOOM = 2;
export const ZOOM_STEP = 0.1;
export const PICTURE_ZOOM_SPAN = 5;
export const PICTURE_BOUNDS_VISCOSITY = 1;
export const DEFAULT_CLUSTER_RADIUS = 80;
export const GEO_DEFAULT_CENTER = [0, 0];
export const GEO_DEFAULT_ZOOM = 2;

const FLY_ZOOM = { geographic: 10, image: 3 };
export const flyZoom = (kind) => FLY_ZOOM[kind];

const PUBLIC_TILES = 'https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png';

// Test builds may point the tiles at a local server through the shell; the product has only the
// public service.
export const tileTemplate = () => globalThis.__NEX_TEST_TILES__ ?? PUBLIC_TILES;

export const TILE_ATTRIBUTION =
  '&copy; <a href="https://www.openstreetmap.org/copyright">OpenStreetMap</a> contributors';

// The cluster radius of `kind`; 0 groups only markers at the very same point.
export function clusterRadius(options, kind) {
  const radius = options?.clusterSize?.[kind];
  return Number.isFinite(radius) && radius >= 0 ? radius : DEFAULT_CLUSTER_RADIUS;
}

// The geographic default view of the layer options.
export function geoDefaultView(options) {
  return {
    center: isLatLng(options?.defaultCenter) ? options.defaultCenter : GEO_DEFAULT_CENTER,
    zoom: Number.isFinite(options?.defaultZoom) ? options.defaultZoom : GEO_DEFAULT_ZOOM,
  };
}

// The picture's own default view, when it has one (a zoom of 0 counts as unset).
export function layerDefaultView(layer) {
  if (!isLatLng(layer?.defaultCenter) || !Number.isFinite(layer?.defaultZoom) || layer.defaultZoom === 0) {
    return undefined;
  }
  return { center: layer.defaultCenter, zoom: layer.defaultZoom };
}

export const isLatLng = (pair) => Array.isArray(pair) && pair.length === 2 && pair.every(Number.isFinite);

export const sameView = (a, b) =>
  a?.zoom === b?.zoom && a?.center?.[0] === b?.center?.[0] && a?.center?.[1] === b?.center?.[1];

export const isGeographic = (kind) => kind === MAP_GEO;
