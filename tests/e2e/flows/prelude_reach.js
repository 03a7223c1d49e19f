// Whether a person can reach every control of the screen shown, with the pointer, at the window's
// own size and maximised: each visible control, once the boxes a person can scroll are scrolled to
// it, lies inside the window and every box that cuts it, and is what the pointer meets at its
// centre (not another element nor a scroll bar); no box scrolls sideways.

const CONTROLS = 'button, input, select, textarea, a[href], [role=button], [tabindex], [draggable=true]';
// Lying over the page while open: what they cover comes back once they close.
const OVER_THE_PAGE = '#contextMenu, #menu-items, .leaflet-popup';
// The open dialog keeps the page behind it from the pointer on purpose.
const DIALOG = '#contener';
const SCROLLABLE = /auto|scroll/;

function describeElement(e) {
  if (e === null) return 'nothing';
  const tag = e.tagName.toLowerCase();
  const classes = [...e.classList].filter((name) => !name.startsWith('svelte-'));
  const name = e.id ? `#${e.id}` : classes.length ? `.${classes.join('.')}` : '';
  const label =
    e.textContent.trim() ||
    e.getAttribute('title') ||
    e.getAttribute('alt') ||
    e.querySelector?.('img')?.getAttribute('alt') ||
    e.getAttribute('placeholder') ||
    e.value ||
    '';
  const shown = String(label).replace(/\s+/g, ' ').slice(0, 40);
  return `<${tag}${name}>${shown ? ` "${shown}"` : ''}`;
}

// The ancestors whose overflow cuts `e`: a fixed box escapes them all, an absolute one those
// below its containing block.
function cuttingBoxes(e) {
  const boxes = [];
  let position = getComputedStyle(e).position;
  for (let a = e.parentElement; a && position !== 'fixed'; a = a.parentElement) {
    const style = getComputedStyle(a);
    const containing = position !== 'absolute' || style.position !== 'static';
    if (containing && (style.overflowX !== 'visible' || style.overflowY !== 'visible')) boxes.push(a);
    if (containing) position = style.position;
  }
  return boxes;
}

const rootBox = () => document.scrollingElement;

function scrollsAxis(box, axis) {
  const style = getComputedStyle(box === rootBox() ? document.documentElement : box);
  const overflow = axis === 'y' ? style.overflowY : style.overflowX;
  const more = axis === 'y' ? box.scrollHeight > box.clientHeight : box.scrollWidth > box.clientWidth;
  return (SCROLLABLE.test(overflow) || (box === rootBox() && overflow === 'visible')) && more;
}

// The part of a box its content shows in, without its scroll bars; the window for the root.
function shownArea(box) {
  if (box === rootBox()) return { left: 0, top: 0, right: box.clientWidth, bottom: box.clientHeight };
  const r = box.getBoundingClientRect();
  const left = r.left + box.clientLeft;
  const top = r.top + box.clientTop;
  return { left, top, right: left + box.clientWidth, bottom: top + box.clientHeight };
}

// How far a box must scroll along one axis to show [low, high] within [from, to].
function shift(low, high, from, to) {
  if (high > to) return Math.min(high - to, low - from);
  if (low < from) return low - from;
  return 0;
}

// The boxes a person can scroll that hold `e`, innermost first, with how far each must scroll to
// show it; `scroll` scrolls each in turn (keeping the positions it changes in `changed`).
function reachScrolls(e, { scroll = false, changed = new Map() } = {}) {
  const moves = [];
  for (const box of [...cuttingBoxes(e), rootBox()]) {
    const scrollsY = scrollsAxis(box, 'y');
    const scrollsX = scrollsAxis(box, 'x');
    if (!scrollsY && !scrollsX) continue;
    const area = shownArea(box);
    const r = e.getBoundingClientRect();
    const dy = scrollsY ? shift(r.top, r.bottom, area.top, area.bottom) : 0;
    const dx = scrollsX ? shift(r.left, r.right, area.left, area.right) : 0;
    if (dx === 0 && dy === 0) continue;
    moves.push(box);
    if (!scroll) continue;
    if (!changed.has(box)) changed.set(box, [box.scrollLeft, box.scrollTop]);
    box.scrollTop += dy;
    box.scrollLeft += dx;
  }
  return moves;
}

// Scrolls the boxes a person can scroll until `e` shows in each.
function scrollIntoReach(e, changed) {
  reachScrolls(e, { scroll: true, changed });
}

const within = (r, area) =>
  r.left >= area.left - 1 && r.right <= area.right + 1 && r.top >= area.top - 1 && r.bottom <= area.bottom + 1;

// What keeps a control from showing whole, innermost first; or null. A control larger than a box
// a person scrolls shows any part of it in turn, so only its middle must show there.
function whatCuts(e, r) {
  const fits = { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  for (const box of cuttingBoxes(e)) {
    const area = shownArea(box);
    if (fits.right - fits.left > area.right - area.left && scrollsAxis(box, 'x')) {
      Object.assign(fits, { left: area.left, right: area.right });
    }
    if (fits.bottom - fits.top > area.bottom - area.top && scrollsAxis(box, 'y')) {
      Object.assign(fits, { top: area.top, bottom: area.bottom });
    }
    if (!within(fits, area)) return `cut by ${describeElement(box)}`;
  }
  if (!within(fits, shownArea(rootBox()))) {
    const at = `${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)}×${Math.round(r.height)}`;
    return `outside the window (${at} in ${window.innerWidth}×${window.innerHeight})`;
  }
  return null;
}

// The point the pointer aims at: the middle of what shows of the control.
function aimedPoint(e, r) {
  let [left, top, right, bottom] = [r.left, r.top, r.right, r.bottom];
  for (const box of [...cuttingBoxes(e), rootBox()]) {
    const area = shownArea(box);
    [left, top] = [Math.max(left, area.left), Math.max(top, area.top)];
    [right, bottom] = [Math.min(right, area.right), Math.min(bottom, area.bottom)];
  }
  return [(left + right) / 2, (top + bottom) / 2];
}

function isShown(e) {
  const r = e.getBoundingClientRect();
  return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility === 'visible' && !e.closest('[inert]');
}

// A control a person pans a map to, rather than scrolls to.
function beyondPannedMap(e) {
  const map = e.closest('.leaflet-container.leaflet-grab');
  return map !== null && !within(e.getBoundingClientRect(), map.getBoundingClientRect());
}

// Why a person cannot reach `e` where it is now, or null.
function whyUnreachable(e) {
  const r = e.getBoundingClientRect();
  const cut = whatCuts(e, r);
  if (cut) return cut;
  const [x, y] = aimedPoint(e, r);
  const hit = document.elementFromPoint(x, y);
  if (hit === e || e.contains(hit)) return null;
  const over = hit?.closest(OVER_THE_PAGE);
  if (over && !over.contains(e)) return null;
  return `under ${describeElement(hit)}`;
}

// The problems of the controls in `scope` (the open dialog, else the page) at the window's present
// size. Each scroll position it changes is put back.
async function reachProblems(scope = document.querySelector(DIALOG) ?? document.body) {
  await settled();
  const problems = [];
  const changed = new Map();
  let left = [...scope.querySelectorAll(CONTROLS)].filter(isShown);
  try {
    while (left.length > 0) {
      // One scroll position at a time: every control it shows is checked after one frame, once
      // what came into view is laid out.
      scrollIntoReach(left[0], changed);
      await nextFrame();
      const shown = left.filter((e) => e === left[0] || reachScrolls(e).length === 0);
      for (const e of shown) {
        if (beyondPannedMap(e)) continue;
        const why = whyUnreachable(e);
        if (why) problems.push(`${describeElement(e)}: ${why}`);
      }
      left = left.filter((e) => !shown.includes(e));
    }
    for (const box of scope.querySelectorAll('*')) {
      if (scrollsAxis(box, 'x')) {
        problems.push(`${describeElement(box)} scrolls sideways (${box.scrollWidth} px in ${box.clientWidth} px)`);
      }
    }
    if (scrollsAxis(rootBox(), 'x')) problems.push('the page scrolls sideways');
  } finally {
    for (const [box, [x, y]] of changed) box.scrollTo(x, y);
  }
  return problems.map((problem) => `${window.innerWidth}×${window.innerHeight}: ${problem}`);
}

// Checks the screen shown at the window's own size and maximised (`show`, when given, brings the
// screen back after each change of size: a menu closes when the window's width changes). Throws
// naming every control a person cannot reach, and why.
async function reachable(label, show = null) {
  step(`reachable: ${label}`);
  const problems = [];
  try {
    problems.push(...(await reachProblems()));
    await setWindow('maximised');
    if (show) await show();
    problems.push(...(await reachProblems()));
  } finally {
    await setWindow('restored');
  }
  if (show) await show();
  if (problems.length > 0) throw new Error(`${label}: a person cannot reach\n  ${problems.join('\n  ')}`);
}
