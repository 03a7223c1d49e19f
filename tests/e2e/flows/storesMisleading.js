// Shared files that are not what they seem are refused by name, and Save writes nothing over them.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

const panelButton = (label) => () =>
  [...document.querySelectorAll('#panelButtons button')].find((e) => e.textContent.trim().startsWith(label));

// A change waiting for Save: the map shown at start.
async function changeTheMapAtStart() {
  await click('#admin');
  await waitFor('#admin.activated');
  await click('#settings');
  await click(await waitFor(panelButton('Map'), 'the Map panel button'));
  const select = await waitFor('#mapType');
  step('choose the image map');
  select.value = 'image';
  select.dispatchEvent(new Event('change', { bubbles: true }));
}

async function saveIsRefused() {
  await click(await waitFor(() => !find('#save')?.disabled && find('#save'), 'Save enabled'));
  await waitFor(toastWith(`Nothing was saved: the shared file ${fixture.data} could not be loaded`), 'the refusal');
}

async function test_a_dangling_link_as_data_file_is_unreadable_and_never_written_over() {
  await waitFor(() => storesReady, 'stores-ready');
  const toast = await waitFor(
    toastWith(`The shared file ${fixture.data} could not be loaded`),
    'the error toast naming data.json',
  );
  assert(toast.textContent.includes('saving is disabled'), 'the toast says saving is disabled');
  await reachable('the main page under the error toast');
  await changeTheMapAtStart();
  await saveIsRefused();
  await reachable('the map panel under the refusal');
  // A write would have made a file there, in place of the link or at its target.
  assertEqual(await invoke('check_path_exist', { filePath: fixture.data }), false, 'data.json still dangling');
  // The next launch finds a data.json of the wrong types there.
  assertEqual(await invoke('write_file', { filePath: fixture.data, content: fixture.wrongTyped }), true, 'set-up');
}

async function restarted_test_a_dangling_link_as_data_file_is_unreadable_and_never_written_over() {
  await waitFor(() => storesReady, 'stores-ready');
  await waitFor(
    toastWith(`The shared file ${fixture.data} could not be loaded (the field projects[0].path is not a text)`),
    'the error toast naming data.json and the field',
  );
  await changeTheMapAtStart();
  await saveIsRefused();
  assertEqual(await invoke('read_file', { filePath: fixture.data }), fixture.wrongTyped, 'data.json as it was');
}
