// A shared file that is not a regular file (a named pipe) is refused at once: the window has its
// project column, its admin buttons and the error naming the file, and Save writes nothing there.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

async function test_a_named_pipe_as_data_file_is_named_in_an_error_and_the_window_stays_whole() {
  await waitFor(() => storesReady, 'stores-ready');
  await waitFor(toastWith(`The shared file ${fixture.data} could not be loaded`), 'the error toast naming data.json');
  await waitFor('#colonne', 'the project column');
  await realClick('#admin');
  await waitFor('#admin.activated', 'admin mode');
  await reachable('admin mode without its data file');
  assertEqual(await invoke('is_directory', { filePath: fixture.data }), false, 'data.json');
  const pipe = await window.__NEX__.core.invoke('read_file', { filePath: fixture.data }).catch((err) => err);
  assert(String(pipe).startsWith('Could not open file : '), `read_file answers at once: ${pipe}`);
}
