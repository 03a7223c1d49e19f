// The markers' popups: each one's contents made the first time it opens, all released when the
// markers are redrawn.
import LauncherBox from './LauncherBox.svelte';

const POPUP_OPTIONS = { minWidth: 220 };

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
export function openMarkerPopup(marker, record, contents) {
  if (!marker.getPopup()) {
    marker.bindPopup(() => contents.contentFor(record), POPUP_OPTIONS);
    marker.off('click keypress');
  }
  marker.openPopup();
}
