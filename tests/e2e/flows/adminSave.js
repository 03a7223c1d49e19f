// An administrator's Save in the real window, clicked with a real pointer, writes both shared files as
// the pages save them.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

const enabled = (selector) => () => {
  const button = find(selector);
  return button && !button.disabled && button;
};

async function test_an_administrators_save_writes_both_shared_files() {
  await waitFor(() => storesReady, 'stores-ready');
  await waitFor('#popupImg', 'the start-up picture');
  step('press Escape');
  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  await waitForGone('#myDialog');
  assert(!find('#save'), 'no Save button outside admin mode');
  await realClick('#admin');
  await waitFor(enabled('#save'), 'Save, enabled by the application id the load mended');
  await reachable('admin mode with unsaved changes');
  // At its middle, where the logo lay over it in a narrow window.
  await realClick('#save');
  await waitFor(() => find('#save').disabled, 'Save disabled once saved');
  assertEqual(await invoke('read_file', { filePath: fixture.config }), fixture.expected.config, 'config.json');
  assertEqual(await invoke('read_file', { filePath: fixture.data }), fixture.expected.data, 'data.json');
}
