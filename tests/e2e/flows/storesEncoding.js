// A shared file that is not UTF-8 is read through windows-1252 and named in a warning; Save writes
// it back in UTF-8 as it was shown, and the next start reads it so without a word.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

const WARNING = `The shared file ${fixture.data} was not UTF-8 and was read as windows-1252`;
const WARN_COLOUR = 'rgb(240, 173, 78)';
const enabledSave = () => {
  const button = find('#save');
  return button && !button.disabled && button;
};

async function shownNames() {
  await waitFor(() => fixture.shown.every((name) => document.body.textContent.includes(name)), 'the names as read');
}

async function test_a_data_file_that_is_not_utf8_is_named_in_a_warning_and_saved_back_as_shown() {
  await waitFor(() => storesReady, 'stores-ready');
  const toast = await waitFor(toastWith(WARNING), 'the warning naming data.json');
  assertEqual(toast.style.background, WARN_COLOUR, 'a warning toast');
  if (fixture.shots) await screenshot(`${fixture.shots}/encoding-warning-start-size.png`);
  await shownNames();
  await reachable('the page with the warning of a data file read as windows-1252');
  await realClick('#admin');
  // Maximised: at 800 × 600 the head's logo lies over the Save button of admin mode.
  await setWindow('maximised');
  if (fixture.shots && toastWith(WARNING)()) await screenshot(`${fixture.shots}/encoding-warning-maximised.png`);
  const save = await waitFor(enabledSave, 'Save, enabled by the application id the load mended');
  await steadyBox(save);
  await realClick(save);
  await waitFor(() => find('#save').disabled, 'Save disabled once saved');
  const saved = await invoke('read_file', { filePath: fixture.data, withEncoding: true });
  assertEqual(saved.encoding, 'UTF-8', 'data.json saved in UTF-8');
  assertEqual(
    JSON.parse(saved.text).projects.map(({ name }) => name),
    fixture.shown,
    'the names saved as they were shown',
  );
}

async function restarted_test_a_data_file_that_is_not_utf8_is_named_in_a_warning_and_saved_back_as_shown() {
  await waitFor(() => storesReady, 'stores-ready');
  await shownNames();
  await reachable('the page restarted on the data file saved in UTF-8');
  assert(!toastWith('was not UTF-8')(), 'no warning once saved in UTF-8');
}
