// Quick launch from a marker: decided on the project's record at the click, not repeated within
// ten seconds, never in admin mode.
const MARKER = '#leafMapDiv .leaflet-marker-icon[title="Lyon"]';

async function launches() {
  const log = await invoke('read_file', { filePath: fixture.launches }).catch(() => '');
  return log.split('\n').filter((line) => line.trim()).length;
}

// Clicks the marker until the project's check has answered and a click launches it.
async function clickUntilLaunched() {
  await waitFor(async () => {
    if ((await launches()) > 0) return true;
    find('.leaflet-popup-close-button')?.click();
    await click(MARKER);
    await pause(300);
    return (await launches()) > 0;
  }, 'a click on the marker to launch the project');
}

async function test_a_click_launches_once_within_ten_seconds() {
  // Made at stores-ready, before the check on disk: the title carries no application name.
  await waitFor(MARKER, 'the marker, titled before the check answered');
  await clickUntilLaunched();
  assert(!find('.leaflet-popup-content .details'), 'no popup after a quick launch');
  await click(MARKER);
  await pause(300);
  await click(MARKER);
  await pause(1500);
  assertEqual(await launches(), 1, 'launches after two more clicks within ten seconds');
}

async function test_in_admin_mode_a_click_opens_the_popup() {
  await click('#admin');
  await waitFor(MARKER, 'the marker');
  // The launch buttons in the popup show that the project is openable: a user's click would launch it.
  await waitFor(async () => {
    find('.leaflet-popup-close-button')?.click();
    await click(MARKER);
    await pause(200);
    return find('.leaflet-popup-content .details button');
  }, 'the popup with its launch buttons');
  assertEqual(await launches(), 0, 'launches');
}
