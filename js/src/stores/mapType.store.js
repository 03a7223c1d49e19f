// The two map kinds, the layer options, the kind shown, the custom marker icon and the coordinate
// helpers of the map.
import { get, writable } from 'svelte/store';
import { core } from '../utils/apis.js';
import { consoleOut } from '../utils/console.js';
import { checkPathExist, computeRootPath, resolveRelativePath } from '../utils/system.js';

export const MAP_GEO = 'geographic';
export const MAP_IMG = 'image';
export const mapType = [MAP_GEO, MAP_IMG];

export const iconMaxWidth = 96;
export const iconMaxHeight = 32;

export const defaultClusterSize = () => ({ [MAP_GEO]: 80, [MAP_IMG]: 80 });

export const defaultLayersOptions = () => ({
  defaultLayer: MAP_GEO,
  projectsIcon: '',
  defaultZoom: 2,
  defaultCenter: [0, 0],
  clusterSize: defaultClusterSize(),
});

export const layersOptions = writable({});
export const mapDisplayed = writable(MAP_GEO);
export const customIconData = writable({ fittedHeight: 0, fittedWidth: 0, iconURL: '' });

const validDefaultLayer = (layer) => (mapType.includes(layer) ? layer : MAP_GEO);

async function validProjectIcon(icon) {
  return icon && (await checkPathExist(icon)) ? icon : '';
}

// The saved layer options as the load takes them: a project icon only when it is on disk.
export async function checkedLayerOptions(options) {
  options.defaultLayer = validDefaultLayer(options.defaultLayer);
  options.projectsIcon = await validProjectIcon(options.projectsIcon);
  options.clusterSize ??= defaultClusterSize();
  return options;
}

export function setLayerOptions(options) {
  layersOptions.set(options);
  mapDisplayed.set(options.defaultLayer);
}

export function formatCoordinateValue(value, kind) {
  if (kind !== MAP_GEO && kind !== MAP_IMG) return '-';
  if (typeof value !== 'number' || Number.isNaN(value)) return value;
  return kind === MAP_GEO ? String(Number(value.toPrecision(6))) : String(Math.round(value));
}

export function getCoordProject(project, kind) {
  return project?.positions?.find((position) => position.type === kind)?.coordinates;
}

export function isSpecialMap() {
  return get(mapDisplayed) === MAP_IMG;
}

export function roundCoord(pair, kind) {
  const round = kind === MAP_IMG ? Math.round : (value) => Math.round(value * 100000) / 100000;
  return pair.map(round);
}

export function updateLayersDefaultDisplay(event) {
  const kind = event?.target?.value;
  if (!kind) return;
  layersOptions.update((options) => ({ ...options, defaultLayer: kind }));
  mapDisplayed.set(kind);
  consoleOut(`Changing map to ${kind}`);
}

export function addIcon(image) {
  if (!image) return false;
  layersOptions.update((options) => ({ ...options, projectsIcon: image.path }));
  return true;
}

export async function prepareIconData(path) {
  return { path, diskpath: await computeRootPath(path) };
}

// [height, width] scaled until the picture touches the box; none for a picture without size, so
// the map keeps its default icon.
export function resizeIcon(height, width, maxHeight, maxWidth) {
  const ratio = Math.max(height / maxHeight, width / maxWidth);
  if (!(ratio > 0) || !Number.isFinite(ratio)) return undefined;
  return [Math.round(height / ratio), Math.round(width / ratio)];
}

// Only the latest icon asked for may land: an older picture that loads late is ignored.
let iconRequest = 0;

async function loadCustomIcon(options) {
  if (!options?.projectsIcon) return;
  const request = ++iconRequest;
  const iconURL = core.convertFileSrc(await resolveRelativePath(options.projectsIcon));
  if (request !== iconRequest) return;
  const picture = new Image();
  picture.onload = () => {
    const fitted = resizeIcon(picture.naturalHeight, picture.naturalWidth, iconMaxHeight, iconMaxWidth);
    if (request !== iconRequest || !fitted) return;
    const [fittedHeight, fittedWidth] = fitted;
    customIconData.set({ fittedHeight, fittedWidth, iconURL });
  };
  picture.src = iconURL;
}

layersOptions.subscribe((options) => {
  loadCustomIcon(options).catch((err) => consoleOut(err));
});
