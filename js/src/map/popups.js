// The markers' popups: each one's contents made the first time it opens, all released when the
// markers are redrawn.
import L from './leaflet.js';
import LauncherBox from './LauncherBox.svelte';

// Pixels kept between an open popup and the map's edge, below the controls at the map's top.
const EDGE = 10;

// The height of the tallest of `map`'s corner controls that `selector` picks.
function tallestCorner(map, selector) {
  const corners = [...map.getContainer().querySelectorAll(selector)];
  return Math.max(0, ...corners.map((corner) => corner.offsetHeight));
}

// How far `marker`'s icon reaches below the tip of `popup`: the tip stands at the icon's popup
// anchor, moved by the popup's offset.
function iconBelowTip(marker, popup) {
  const { iconSize, iconAnchor, popupAnchor = [0, 0] } = marker.options.icon?.options ?? {};
  if (!iconSize) return 0;
  const anchor = iconAnchor ? iconAnchor[1] : iconSize[1] / 2;
  return Math.max(0, iconSize[1] - anchor - popupAnchor[1] - L.point(popup.options.offset).y);
}

// The automatic pan's padding for `marker`'s popup on `map`: it keeps the popup inside the map,
// clear of the controls in the map's top corners (the toolbar, the zoom buttons), where its name
// and its close button would be hidden, and keeps the marker's icon below it clear of the bottom
// corners (the attribution), where a click would not reach the marker. Read at each opening:
// admin mode makes the toolbar taller.
function panPadding(map, marker, popup) {
  const top = tallestCorner(map, '.leaflet-top') + EDGE;
  const bottom = tallestCorner(map, '.leaflet-bottom') + iconBelowTip(marker, popup) + EDGE;
  return { autoPanPaddingTopLeft: [EDGE, top], autoPanPaddingBottomRight: [EDGE, bottom] };
}

export function popupContents() {
  const made = new Map();
  return {
    // The element of `record`'s popup, made once.
    contentFor(record) {
      let entry = made.get(record.id);
      if (!entry) {
        const element = document.createElement('div');
        entry = { element, box: new LauncherBox({ target: element, props: { project: record } }) };
        made.set(record.id, entry);
      }
      return entry.element;
    },
    release() {
      for (const { box } of made.values()) box.$destroy();
      made.clear();
    },
  };
}

// The map's bounds (the picture, or the world) would pull the view back at the end of a popup's
// automatic pan: as the pan starts they grow to hold the view before and after it, so the pan
// shows the popup whole. The world's bounds cannot grow past its top and bottom (its projection
// ends there): they are lifted instead.
function holdInBounds(map, popup) {
  const bounds = map.options.maxBounds;
  if (!bounds) return;
  if (!map.options.crs.infinite) {
    map.setMaxBounds(null);
    return;
  }
  const [left, top] = popup.options.autoPanPaddingTopLeft;
  const [right, bottom] = popup.options.autoPanPaddingBottomRight;
  const box = popup.getElement().getBoundingClientRect();
  const origin = map.getContainer().getBoundingClientRect();
  const at = (x, y) => map.containerPointToLatLng([x - origin.left, y - origin.top]);
  const held = L.latLngBounds(bounds.getSouthWest(), bounds.getNorthEast())
    .extend(map.getBounds())
    .extend(at(box.left - left, box.top - top))
    .extend(at(box.right + right, box.bottom + bottom));
  map.setMaxBounds(held);
}

// A popup taller than the map's free height scrolls inside itself, so that the pan can show it whole.
function fitInMap(map, popup) {
  const element = popup.getElement();
  const content = element.querySelector('.leaflet-popup-content');
  const [, top] = popup.options.autoPanPaddingTopLeft;
  const [, bottom] = popup.options.autoPanPaddingBottomRight;
  // What the popup adds around its contents, its tip included (in its bottom margin).
  const chrome =
    element.offsetHeight + (parseInt(getComputedStyle(element).marginBottom, 10) || 0) - content.offsetHeight;
  const fit = map.getSize().y - top - bottom - chrome;
  if (fit > 0 && content.offsetHeight > fit) {
    popup.options.maxHeight = fit;
    popup.update();
  }
}

// Opens the popup of `marker`, bound at its first opening. The popup's own click and Enter
// handlers come off again: the marker group's decide whether it opens.
export function openMarkerPopup(marker, record, contents, map) {
  if (!marker.getPopup()) {
    marker.bindPopup(() => contents.contentFor(record), { minWidth: 220 });
    marker.off('click keypress');
  }
  const popup = marker.getPopup();
  L.setOptions(popup, { ...panPadding(map, marker, popup), maxHeight: null });
  const hold = () => holdInBounds(map, popup);
  map.on('autopanstart', hold);
  marker.openPopup();
  fitInMap(map, popup);
  map.off('autopanstart', hold);
}

// The bounds a popup's pan made grow come back when it closes.
export function boundsHoldingPopups(map) {
  const bounds = map.options.maxBounds;
  if (!bounds) return;
  const restore = () => map.setMaxBounds(bounds);
  map.on('popupclose', restore);
  // A map being removed closes its popup after it has let its panes go.
  map.on('unload', () => map.off('popupclose', restore));
}
