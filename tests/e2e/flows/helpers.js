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
