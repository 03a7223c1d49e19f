// The contents of the markers' popups: each made the first time its popup opens, all released
// when the markers are redrawn.
import LauncherBox from './LauncherBox.svelte';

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
    get size() {
      return made.size;
    },
  };
}
