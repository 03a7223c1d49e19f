// The picture map whose zoom range changes with the window's size: its markers stay on the map,
// and a group comes apart as the wheel zooms in to the end of the new range.
const ECHO = '#leafMapDiv .leaflet-marker-icon[title="Echo"]';
const FOXTROT = '#leafMapDiv .leaflet-marker-icon[title="Foxtrot"]';
const GROUP = '#leafMapDiv .marker-cluster';

async function test_the_markers_stay_when_the_window_is_maximised_and_zoomed_in() {
  await waitFor('text=Echo', 'the project column');
  await steadyBox('#leafMapDiv .leaflet-image-layer');
  await waitFor(() => find(GROUP) && find(FOXTROT), 'the group of Echo and Golf, and Foxtrot');
  await setWindow('maximised');
  try {
    const picture = await steadyBox('#leafMapDiv .leaflet-image-layer');
    assert(JSON.parse(picture).width > 500, 'the picture shown larger maximised: its zoom range moved');
    await waitFor(() => find(GROUP) && find(FOXTROT), 'the group and Foxtrot maximised');
    // Zoomed in at the group until it comes apart: more turns would carry Echo out of the view.
    for (let turns = 0; turns < 6 && !find(ECHO); turns++) await realWheel(find(GROUP) ?? ECHO, -5);
    await steadyBox(await waitFor(ECHO, 'Echo out of its group'));
    assert(within(find(ECHO).getBoundingClientRect(), find('#leafMapDiv').getBoundingClientRect()), 'Echo in view');
  } finally {
    await setWindow('restored');
  }
  await reachable('the picture map back at its start size');
}
