// Where the markers of a cluster spread on a map that cannot move: the plugin's own circle or
// spiral, moved so that every marker lies inside the map, where it can be clicked.
import L from './leaflet.js';

// Pixels kept between a spread marker's centre and the map's edge: half a marker and a little.
const EDGE = 24;

// `points` moved together by the least that brings them between `min` and `max`; a spread larger
// than that box is then held inside it point by point.
export function shiftInside(points, min, max) {
  const xs = points.map((p) => p.x);
  const ys = points.map((p) => p.y);
  const shift = (low, high, from, to) => (low < from ? from - low : high > to ? to - high : 0);
  const dx = shift(Math.min(...xs), Math.max(...xs), min.x, max.x);
  const dy = shift(Math.min(...ys), Math.max(...ys), min.y, max.y);
  const clamp = (value, from, to) => Math.min(Math.max(value, from), to);
  return points.map((p) => L.point(clamp(p.x + dx, min.x, max.x), clamp(p.y + dy, min.y, max.y)));
}

// The `spiderfyShapePositions` option of a cluster group on `map`. The shapes are the plugin's own
// (its circle below nine markers, its spiral from nine on), computed by its cluster methods.
export function spreadInside(group, map) {
  return (count, center) => {
    const shape = Object.assign(Object.create(L.MarkerCluster.prototype), { _group: group });
    const points =
      count >= shape._circleSpiralSwitchover
        ? shape._generatePointsSpiral(count, center)
        : shape._generatePointsCircle(count, center.add([0, 10]));
    const size = map.getSize();
    const min = map.containerPointToLayerPoint([EDGE, EDGE]);
    const max = map.containerPointToLayerPoint([size.x - EDGE, size.y - EDGE]);
    return shiftInside(points, min, max);
  };
}
