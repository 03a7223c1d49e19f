// A shared file that cannot be parsed: the user is told which one, and saving is refused.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

async function test_a_data_file_cut_short_is_named_in_an_error_toast_and_left_as_it_is() {
  await waitFor(() => storesReady, 'stores-ready');
  const toast = await waitFor(
    toastWith(`The shared file ${fixture.data} could not be loaded`),
    'the error toast naming data.json',
  );
  assert(toast.textContent.includes('saving is disabled'), 'the toast says saving is disabled');
  await reachable('the main page under the error toast');
  assertEqual(await invoke('read_file', { filePath: fixture.data }), fixture.content, 'data.json');
}
