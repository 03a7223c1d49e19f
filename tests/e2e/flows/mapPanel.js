// The map panel in admin mode with a real mouse: a press anywhere in the quick-open line switches
// it, on and off at the same place, and the next save keeps what the line shows.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

const BOX = '#quickOpen';
const CHECK = '#quickOpen input[type="checkbox"]';

// A point of the quick-open line near the box's right end, away from its text, at the height of
// its check box (fractions of the box).
function awayFromText() {
  const box = find(BOX).getBoundingClientRect();
  const check = find(CHECK).getBoundingClientRect();
  return [0.95, (check.top + check.height / 2 - box.top) / box.height];
}

async function openMapPanel() {
  await waitFor(() => storesReady, 'stores-ready');
  await realClick('#admin');
  await waitFor('#admin.activated', 'admin mode');
  await realClick('#settings');
  const button = () =>
    [...document.querySelectorAll('#panelButtons button')].find((b) => b.textContent.trim() === 'Map');
  await realClick(await waitFor(button, 'the panel button Map'));
  await waitFor(CHECK, 'the quick-open line');
}

// The right end of the line's text.
function textEnd() {
  const range = document.createRange();
  range.selectNodeContents(find(CHECK).parentElement);
  return Math.max(...[...range.getClientRects()].map((r) => r.right));
}

async function savedQuickOpening() {
  await realClick('#save');
  await waitFor(() => find('#save').disabled, 'Save disabled once saved');
  return JSON.parse(await invoke('read_file', { filePath: fixture.config })).map_parameters.projectsQuickLaunch;
}

async function test_a_press_away_from_the_label_switches_quick_opening_and_the_save_follows() {
  await openMapPanel();
  const check = find(CHECK);
  assert(!check.checked, 'quick opening starts off');
  const at = awayFromText();
  await realClick(BOX, { at });
  const box = find(BOX).getBoundingClientRect();
  assert(textEnd() < box.left + box.width * at[0], 'the press was away from the text');
  await waitFor(() => check.checked && find('#quickOpenApp'), 'quick opening on, with its list');
  assertEqual(await savedQuickOpening(), true, 'quick opening saved on');
  await reachable('the map panel with quick opening on');
  await realClick(BOX, { at: awayFromText() });
  await waitFor(() => !check.checked && !find('#quickOpenApp'), 'quick opening off again');
  assertEqual(await savedQuickOpening(), false, 'quick opening saved off');
}
