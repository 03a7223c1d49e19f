// The markers' popups: each one's contents made the first time it opens, all released when the
// markers are redrawn.
import L from './leaflet.js';
import LauncherBox from './LauncherBox.svelte';

// Pixels kept between an open popup and the map's edge, below the controls at the map's top.
const EDGE = 10;

// The popup options on `map`: its automatic pan keeps the popup inside the map, clear of the
// controls in the map's top corners (the toolbar, the zoom buttons), where its name and its close
// button would be hidden.
function popupOptions(map) {
  const corners = [...map.getContainer().querySelectorAll('.leaflet-top')];
  const top = Math.max(0, ...corners.map((corner) => corner.offsetHeight)) + EDGE;
  return { minWidth: 220, autoPanPaddingTopLeft: [EDGE, top], autoPanPaddingBottomRight: [EDGE, EDGE] };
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

// Opens the popup of `marker`, bound at its first opening. The popup's own click and Enter
// handlers come off again: the marker group's decide whether it opens.
export function openMarkerPopup(marker, record, contents, map) {
  if (!marker.getPopup()) {
    marker.bindPopup(() => contents.contentFor(record), popupOptions(map));
    marker.off('click keypress');
  }
  marker.openPopup();
}

// The map's bounds (the picture, or the world) would pull the view back at the end of a popup's
// automatic pan; while a popup is open they grow to hold it with its padding, so the pan can show
// it whole, and they come back when it closes.
export function boundsHoldingPopups(map) {
  const bounds = map.options.maxBounds;
  if (!bounds) return;
  const restore = () => map.setMaxBounds(bounds);
  map.on('popupopen', ({ popup }) => {
    const [left, top] = popup.options.autoPanPaddingTopLeft;
    const [right, bottom] = popup.options.autoPanPaddingBottomRight;
    const box = popup.getElement().getBoundingClientRect();
    const origin = map.getContainer().getBoundingClientRect();
    const at = (x, y) => map.containerPointToLatLng([x - origin.left, y - origin.top]);
    const held = L.latLngBounds(bounds.getSouthWest(), bounds.getNorthEast())
      .extend(at(box.left - left, box.top - top))
      .extend(at(box.right + right, box.bottom + bottom));
    map.setMaxBounds(held);
  });
  map.on('popupclose', restore);
  // A map being removed closes its popup after it has let its panes go.
  map.on('unload', () => map.off('popupclose', restore));
}
