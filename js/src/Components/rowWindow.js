// Which rows of a long list are drawn: those in the scrolled box and a margin either side, so that
// a little scrolling, or the keyboard moving to the next row, finds drawn rows.

// Every row is this high, in pixels, so a row's place follows from its index.
export const ROW_HEIGHT = 26;
export const MARGIN_ROWS = 10;

// The first row drawn and the row after the last, for `count` rows in a box `height` high
// scrolled by `scrollTop`. A scroll position past the end (the list just got shorter, and the box
// has not yet been scrolled back) counts as the end.
export function rowWindow(count, scrollTop, height, rowHeight = ROW_HEIGHT, margin = MARGIN_ROWS) {
  const shown = Math.max(0, height);
  const top = Math.min(Math.max(0, scrollTop), Math.max(0, count * rowHeight - shown));
  return {
    first: Math.max(0, Math.floor(top / rowHeight) - margin),
    end: Math.min(count, Math.ceil((top + shown) / rowHeight) + margin),
  };
}
