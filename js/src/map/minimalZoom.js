// The picture map's zoom limits: the smallest zoom at which the picture still fills its container,
// and the zoom its default view lands at.
import { PICTURE_ZOOM_SPAN } from './mapSettings.js';

const isPair = (pair) => Array.isArray(pair) && pair.length === 2 && pair.every(Number.isFinite);

// `size` {x, y} in pixels, `bounds` [[y0, x0], [y1, x1]]; undefined without a usable size or bounds.
export function getMinimalZoom(size, bounds) {
  if (!(size?.x > 0 && size?.y > 0)) return undefined;
  if (!Array.isArray(bounds) || bounds.length !== 2 || !bounds.every(isPair)) return undefined;
  const [[y0, x0], [y1, x1]] = bounds;
  const width = x1 - x0;
  const height = y1 - y0;
  if (!(width > 0 && height > 0)) return undefined;
  if (size.x >= width && size.y >= height) return 0;
  // Math.round takes halves towards positive infinity.
  return Math.round(Math.min(-Math.sqrt(width / size.x), -Math.sqrt(height / size.y)));
}

// The picture map's zoom limits for its `minimal` zoom; a map without size still needs limits (the
// cluster group cannot work without a maximal zoom).
export const pictureZoomRange = (minimal) => [minimal ?? 0, (minimal ?? 0) + PICTURE_ZOOM_SPAN];

// The zoom the picture default `view` is shown at: its own zoom, 0 when it has none, within the limits.
export function pictureViewZoom(view, minimal) {
  const [low, high] = pictureZoomRange(minimal);
  return Math.min(Math.max(view.zoom ?? 0, low), high);
}
