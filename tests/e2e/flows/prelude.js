// The shared prelude of the page flows, run in the real window before a flow file. Every step
// writes a console line ("flow: ..."), so the launcher's console output shows where a flow stopped.
// Elements are named by a CSS selector or given as elements; a text selector `text=Label` names
// the innermost element whose text is exactly Label.

const STEP_TIMEOUT = 10000;

function step(what) {
  console.info(`flow: ${what}`);
}

function find(target) {
  if (typeof target !== 'string') return target;
  if (!target.startsWith('text=')) return document.querySelector(target);
  const wanted = target.slice('text='.length);
  const matches = [...document.querySelectorAll('body *')].filter((e) => e.textContent.trim() === wanted);
  return matches.find((e) => ![...e.children].some((child) => matches.includes(child))) ?? null;
}

function describe(target) {
  return typeof target === 'string' ? target : `<${target.tagName.toLowerCase()}>`;
}

// Resolves with the first truthy value of `probe` (a function, or a selector whose element is
// awaited); rejects after `timeout` milliseconds naming `what`.
async function waitFor(probe, what = String(probe), timeout = STEP_TIMEOUT) {
  step(`wait for ${what}`);
  const check = typeof probe === 'function' ? probe : () => find(probe);
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function waitForGone(target, timeout = STEP_TIMEOUT) {
  await waitFor(() => !find(target), `${describe(target)} to go`, timeout);
}

async function element(target) {
  return typeof target === 'string' ? waitFor(target) : target;
}

function mouse(target, type, init = {}) {
  const box = target.getBoundingClientRect();
  const at = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
  target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, view: window, ...at, ...init }));
}

async function click(target) {
  const e = await element(target);
  step(`click ${describe(target)}`);
  for (const type of ['mousedown', 'mouseup']) mouse(e, type);
  e.focus?.();
  e.click();
}

// Types `text` into a field as a user does: one input event per character, then change.
async function type(target, text, { replace = true } = {}) {
  const e = await element(target);
  step(`type ${JSON.stringify(text)} into ${describe(target)}`);
  e.focus();
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(e), 'value').set;
  let value = replace ? '' : e.value;
  if (replace) setter.call(e, value);
  for (const character of text) {
    e.dispatchEvent(new KeyboardEvent('keydown', { key: character, bubbles: true }));
    value += character;
    setter.call(e, value);
    e.dispatchEvent(new InputEvent('input', { data: character, inputType: 'insertText', bubbles: true }));
    e.dispatchEvent(new KeyboardEvent('keyup', { key: character, bubbles: true }));
  }
  e.dispatchEvent(new Event('change', { bubbles: true }));
}

// Drags `source` onto `target` with the events of a drag and drop and one shared data transfer.
async function drop(source, target) {
  const from = await element(source);
  const to = await element(target);
  step(`drop ${describe(source)} onto ${describe(target)}`);
  const dataTransfer = new DataTransfer();
  const drag = (e, type) => e.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer }));
  drag(from, 'dragstart');
  drag(to, 'dragenter');
  drag(to, 'dragover');
  drag(to, 'drop');
  drag(from, 'dragend');
}

// The trimmed text of an element, once it is there.
async function text(target) {
  return (await element(target)).textContent.trim();
}

// The box of an element once it has stopped moving (two reads `interval` apart agree), as text.
async function steadyBox(target, interval = 400) {
  const e = await element(target);
  const box = () => JSON.stringify(e.getBoundingClientRect());
  let last = box();
  return waitFor(
    async () => {
      await new Promise((resolve) => setTimeout(resolve, interval));
      const now = box();
      const steady = now === last;
      last = now;
      return steady && now;
    },
    `${describe(target)} to stop moving`,
  );
}

// A probe for waitFor: the toast whose text holds `text`.
const toastWith = (text) => () => [...document.querySelectorAll('.toast')].find((e) => e.textContent.includes(text));

async function invoke(command, args = {}) {
  step(`invoke ${command}`);
  return window.__NEX__.core.invoke(command, args);
}

function assert(condition, message) {
  if (!condition) throw new Error(`assertion failed: ${message}`);
}

function assertEqual(actual, expected, what) {
  const [a, b] = [JSON.stringify(actual), JSON.stringify(expected)];
  if (a !== b) throw new Error(`${what}: expected ${b}, got ${a}`);
}

// Runs one test function; answers {ok, error} for the runner, also when the test hangs.
async function runFlowTest(test, timeout) {
  step(`start ${test.name}`);
  let timer;
  const expired = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${test.name} did not end within ${timeout} ms`)), timeout);
  });
  try {
    await Promise.race([test(), expired]);
    return { ok: true };
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  } finally {
    clearTimeout(timer);
  }
}
