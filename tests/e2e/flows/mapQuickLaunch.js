// Quick launch from a marker: decided on the project's record at the click, not repeated within
// ten seconds, never in admin mode.
const MARKER = '#leafMapDiv .leaflet-marker-icon[title="Lyon"]';

// The guard of the quick launch against a second launch of the same project.
const GUARD_MS = 10000;

async function launches() {
  const log = await invoke('read_file', { filePath: fixture.launches }).catch(() => '');
  return log.split('\n').filter((line) => line.trim()).length;
}

const launchesReach = (count) => waitFor(async () => (await launches()) === count, `${count} launches`);

// The project's check on disk has answered: its row in the list shows it openable.
const checked = () => waitFor('#projectList .project.available', 'the project checked on disk');

async function test_a_click_launches_once_within_ten_seconds() {
  // Made at stores-ready, before the check on disk: the title carries no application name.
  await waitFor(MARKER, 'the marker, titled before the check answered');
  await checked();
  await click(MARKER);
  await launchesReach(1);
  // The page's guard started at the click's handling, before the log showed the launch: counting
  // from here, a slow machine cannot make the last click fall inside it.
  const launchedAt = Date.now();
  assert(!find('.leaflet-popup-content .details'), 'no popup after a quick launch');
  await click(MARKER);
  await click(MARKER);
  // Counted once the guard has passed, when a launch of either click would have been logged.
  await waitFor(() => Date.now() - launchedAt > GUARD_MS, 'the guard to pass', GUARD_MS + STEP_TIMEOUT);
  assertEqual(await launches(), 1, 'launches after two more clicks within ten seconds');
  await click(MARKER);
  await launchesReach(2);
}

async function test_in_admin_mode_a_click_opens_the_popup() {
  await click('#admin');
  await waitFor(MARKER, 'the marker');
  await checked();
  await reachable('the geographic map in admin mode');
  await openMarkerPopup(MARKER);
  // The launch buttons in the popup show that the project is openable: a user's click would launch it.
  await waitFor(`${MAP_POPUP} .details button`, 'the launch buttons');
  assertEqual(await launches(), 0, 'launches');
  await reachable("a marker's popup in admin mode", () => reopenMarkerPopup(MARKER));
  assertEqual(await launches(), 0, 'launches after the reach check');
}
