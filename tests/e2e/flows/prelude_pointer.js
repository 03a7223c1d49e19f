// What a flow asks of the harness around the real window: the window maximised or back at its own
// size, real pointer input (XTest) at a point of the page, real key presses and a screenshot. A
// request is a console line the harness watches; its answer comes back as a file in
// `harnessAnswers` (given with the script).

const HARNESS_TIMEOUT = 20000;
let harnessRequests = 0;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

// Once what slides or fades in (a dialog) has come to rest.
async function settled() {
  // What the last step started (a zoom, a transition) is seen from the next frame on.
  await nextFrame();
  // A map's zoom moves its markers by a transform that is set after the zoom has begun.
  await waitFor(() => !document.querySelector('.leaflet-zoom-anim'), 'the map to end its zoom');
  await Promise.all(document.getAnimations().map((animation) => animation.finished.catch(() => null)));
}

async function harnessRequest(op, fields) {
  const id = ++harnessRequests;
  console.info(`nex-harness: ${JSON.stringify({ id, op, ...fields })}`);
  const file = `${harnessAnswers}/${id}.json`;
  const deadline = Date.now() + HARNESS_TIMEOUT;
  for (;;) {
    let text = null;
    try {
      text = await window.__NEX__.core.invoke('read_file', { filePath: file });
    } catch {
      // not answered yet
    }
    if (text !== null) {
      const answer = JSON.parse(text);
      if (!answer.ok) throw new Error(`the harness could not ${op}: ${answer.error}`);
      return answer.value;
    }
    if (Date.now() > deadline) throw new Error(`the harness did not answer ${op} within ${HARNESS_TIMEOUT} ms`);
    await pause(30);
  }
}

// "maximised" or "restored" (the window's own start size); resolves once the page has the size.
async function setWindow(state) {
  step(`window ${state}`);
  const { width, height } = await harnessRequest('window', { state });
  await waitFor(() => window.innerWidth === width && window.innerHeight === height, `the page at ${width}×${height}`);
  await nextFrame();
}

// A point of an element brought into view as a person scrolls to it: `at` gives fractions of its
// box (its centre by default).
async function pointOf(target, at = [0.5, 0.5]) {
  const e = await element(target);
  await settled();
  scrollIntoReach(e);
  await nextFrame();
  const box = e.getBoundingClientRect();
  return [box.left + box.width * at[0], box.top + box.height * at[1]];
}

async function pointer(what, action) {
  step(what);
  await harnessRequest('pointer', { action });
  await nextFrame();
}

async function realClick(target, { at, button = 1 } = {}) {
  const point = await pointOf(target, at);
  await pointer(`real click ${describe(target)}`, { kind: 'click', at: point, button });
}

async function realRightClick(target, { at } = {}) {
  const point = await pointOf(target, at);
  await pointer(`real right click ${describe(target)}`, { kind: 'click', at: point, button: 3 });
}

async function realHover(target, { at } = {}) {
  const point = await pointOf(target, at);
  await pointer(`real hover ${describe(target)}`, { kind: 'move', at: point });
}

// Press on `source`, move in steps onto `target`, stay `hold` milliseconds, release.
async function realDrag(source, target, { hold = 0, at } = {}) {
  const from = await pointOf(source);
  const to = await pointOf(target, at);
  await pointer(`real drag ${describe(source)} onto ${describe(target)}`, { kind: 'drag', from, to, hold });
}

// Turns the wheel over an element: positive clicks scroll down.
async function realWheel(target, clicks) {
  const e = await element(target);
  const box = e.getBoundingClientRect();
  const at = [box.left + box.width / 2, box.top + box.height / 2];
  await pointer(`real wheel ${clicks} over ${describe(target)}`, { kind: 'wheel', at, clicks });
}

// A real key press (an xdotool key name: "Tab", "shift+Tab", "Return") to the focused element.
async function realKey(name) {
  step(`real key ${name}`);
  await harnessRequest('key', { name });
  await nextFrame();
}

// A PNG of the window as it shows now, written at `path`.
async function screenshot(path) {
  step(`screenshot ${path}`);
  await nextFrame();
  await harnessRequest('screenshot', { path });
}

// The tooltips the window shows now, each as its screen box [x, y, width, height].
async function shownTooltips() {
  step('the tooltips shown');
  return harnessRequest('tooltips', {});
}
