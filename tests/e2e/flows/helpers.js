// The prelude's own steps in the real webview, on elements the flow adds to the page: what the
// page flows of the later pages rely on.

function scratch(html) {
  const host = document.createElement('div');
  host.innerHTML = html;
  document.body.appendChild(host);
  return host;
}

async function test_type_sends_one_input_event_per_character_then_change() {
  const host = scratch('<input id="field" value="old">');
  const seen = [];
  for (const kind of ['input', 'change']) {
    host.querySelector('#field').addEventListener(kind, (e) => seen.push(`${kind}:${e.target.value}`));
  }
  await type('#field', 'Né');
  assertEqual(seen, ['input:N', 'input:Né', 'change:Né'], 'the events');
  await type('#field', '!', { replace: false });
  assertEqual(host.querySelector('#field').value, 'Né!', 'the appended text');
}

async function test_drop_carries_one_data_transfer_from_source_to_target() {
  const host = scratch('<p draggable="true" id="from">Alpha</p><div id="to">Category</div>');
  const seen = [];
  host.querySelector('#from').addEventListener('dragstart', (e) => e.dataTransfer.setData('text/plain', 'p1'));
  for (const kind of ['dragstart', 'dragenter', 'dragover', 'drop', 'dragend']) {
    host.addEventListener(kind, (e) => seen.push(`${kind}@${e.target.id}`));
  }
  // The target hears the drop before its parent does.
  host.querySelector('#to').addEventListener('drop', (e) => seen.push(`data:${e.dataTransfer.getData('text/plain')}`));
  await drop('#from', 'text=Category');
  assertEqual(
    seen,
    ['dragstart@from', 'dragenter@to', 'dragover@to', 'data:p1', 'drop@to', 'dragend@from'],
    'the events',
  );
}

async function test_click_and_text_find_elements_by_their_text() {
  const host = scratch('<ul><li><button>Open</button></li><li><span>Count: <b>0</b></span></li></ul>');
  let clicks = 0;
  host.querySelector('button').addEventListener('click', () => (host.querySelector('b').textContent = ++clicks));
  await click('text=Open');
  assertEqual(await text('text=Count: 1'), 'Count: 1', 'the text after one click');
  await waitForGone('text=Count: 0');
}

// A scratch host over the whole window, above the page: the reach check and real pointer input
// meet only what the flow put there.
function overlay(html) {
  const host = scratch(html);
  host.style.cssText = 'position: fixed; inset: 0; background: white; z-index: 100000; text-align: left';
  return host;
}

async function test_the_reach_check_names_what_covers_cuts_or_hides_each_control() {
  const host = overlay(`
    <div style="position: relative; height: 40px">
      <button id="covered">Covered</button>
      <div id="cover" style="position: absolute; inset: 0"></div>
    </div>
    <button id="below" style="position: absolute; top: 620px">Below</button>
    <div id="narrow" style="overflow: hidden; width: 50px"><button style="width: 100px">Cut</button></div>
    <div id="tall" style="overflow: auto; height: 60px"><div style="height: 400px"></div><button>Far</button></div>
    <div id="wide" style="overflow: auto; width: 100px"><div style="width: 300px">Wide</div></div>`);
  const tall = host.querySelector('#tall');
  assertEqual(
    await reachProblems(host),
    [
      '800×600: <button#covered> "Covered": under <div#cover>',
      '800×600: <button#below> "Below": outside the window (0,620 56×24 in 800×600)',
      '800×600: <button> "Cut": cut by <div#narrow> "Cut"',
      '800×600: <div#wide> "Wide" scrolls sideways (300 px in 100 px)',
    ],
    'the problems',
  );
  assertEqual(tall.scrollTop, 0, 'the scroll position put back');
  host.remove();
}

// Scroll bars take their own room: a control along a scrolling box's edge lies beside the bar and
// takes a real click at its edge, while a click on the bar misses it.
async function test_a_real_click_at_the_edge_of_a_scrolling_box_meets_its_control_not_the_bar() {
  const host = overlay(`
    <div id="box" style="overflow: auto; height: 100px; width: 300px">
      <button id="under" style="display: block; width: 100%; height: 50px">Wide</button>
      <div style="height: 400px"></div>
    </div>
    <button id="after">After</button>`);
  const box = host.querySelector('#box');
  const button = host.querySelector('#under');
  let clicks = 0;
  button.addEventListener('click', () => clicks++);
  // The pointer's events arrive in order: once a click on this one is seen, the one before it was
  // handled too.
  let afterClicks = 0;
  host.querySelector('#after').addEventListener('click', () => afterClicks++);
  const width = button.getBoundingClientRect().width;
  const bar = box.offsetWidth - box.clientWidth;
  assert(bar > 0, `the scroll bar takes room beside the content: ${bar} px`);
  for (const [fromRight, reaches] of [
    [2, true],
    [-bar / 2, false],
  ]) {
    const before = clicks;
    const handled = afterClicks + 1;
    await realClick(button, { at: [(width - fromRight) / width, 0.5] });
    await realClick('#after');
    await waitFor(() => afterClicks === handled, 'the click after it');
    assertEqual(clicks > before, reaches, `a click ${fromRight} px from the control's right edge reaches it`);
  }
  host.remove();
}

// A real drag runs in the webview only when its source puts data on the drag.
async function test_a_real_drag_drops_only_when_its_source_sets_data() {
  for (const [setsData, drops] of [
    [true, true],
    [false, false],
  ]) {
    const host = overlay(`
      <p draggable="true" id="from" style="width: 120px">Alpha</p>
      <div id="to" style="margin-top: 100px; height: 80px; width: 300px; background: #eee">Category</div>`);
    const seen = new Set();
    if (setsData)
      host.querySelector('#from').addEventListener('dragstart', (e) => e.dataTransfer.setData('text/plain', 'p1'));
    const to = host.querySelector('#to');
    to.addEventListener('dragover', (e) => (e.preventDefault(), seen.add('dragover')));
    to.addEventListener('drop', (e) => (e.preventDefault(), seen.add('drop')));
    host.addEventListener('dragend', () => seen.add('dragend'));
    await realDrag('#from', to);
    await waitFor(() => seen.has('dragend'), 'the end of the drag');
    assertEqual(seen.has('drop'), drops, `a drop when the source sets data: ${setsData}`);
    host.remove();
  }
}

async function test_the_window_maximises_and_comes_back_to_its_own_size() {
  await setWindow('maximised');
  assert(window.innerWidth > 800 && window.innerHeight > 600, `maximised: ${window.innerWidth}×${window.innerHeight}`);
  await setWindow('restored');
  assertEqual([window.innerWidth, window.innerHeight], [800, 600], 'the start size');
}
