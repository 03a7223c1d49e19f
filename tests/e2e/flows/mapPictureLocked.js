// The picture map when pan and zoom are not allowed, without clustering: nothing moves it, and only
// markers at the very same point are grouped.
const PICTURE = '#leafMapDiv .leaflet-image-layer';

async function settledPicture() {
  await waitFor('text=Alpha', 'the project column');
  return steadyBox(PICTURE);
}

async function test_no_dragging_and_wheel_double_click_and_selection_leave_the_view_as_it_is() {
  const before = await settledPicture();
  const map = find('#leafMapDiv');
  assert(!map.classList.contains('leaflet-grab'), 'dragging is off');
  assert(!find('#leafMapDiv .leaflet-control-zoom'), 'no zoom buttons');
  const box = map.getBoundingClientRect();
  const at = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2, bubbles: true, cancelable: true };
  step('wheel and double-click over the map');
  map.dispatchEvent(new WheelEvent('wheel', { ...at, deltaY: -300, deltaMode: 0 }));
  map.dispatchEvent(new MouseEvent('dblclick', at));
  // A zoom would start within the first interval of the steady box, which then would differ.
  assertEqual(await steadyBox(PICTURE), before, 'the picture after the wheel and a double click');
  await click('text=Alpha');
  // The map focuses on a selection as it is shown.
  await waitFor('#projectList .proj.selected', 'the selection shown');
  assertEqual(await steadyBox(PICTURE), before, 'the picture after a selection');
}

async function test_only_markers_at_the_same_point_are_grouped() {
  await waitFor('#leafMapDiv .leaflet-marker-icon[title="Alpha"]', 'the marker of Alpha alone');
  // The cluster group fades out the icons it replaces, so the groups are read once one is left.
  const groups = () => [...document.querySelectorAll('#leafMapDiv .marker-cluster')].map((e) => e.textContent.trim());
  let shown;
  await waitFor(() => (shown = groups()).length === 1, 'a single group').catch(() => {});
  assertEqual(shown, ['2'], 'the clusters');
}

const markerOf = (name) => `#leafMapDiv .leaflet-marker-icon[title="${name}"]`;

// A real click on the group of Bravo and Charlie, by the picture's left edge; answers once its
// markers have come to rest where it spread them.
async function spreadTheGroup() {
  await realClick(await waitFor('#leafMapDiv .marker-cluster', 'the group of Bravo and Charlie'));
  for (const name of ['Bravo', 'Charlie']) await steadyBox(markerOf(name));
}

async function test_a_group_by_the_edge_spreads_inside_the_map_and_each_marker_takes_a_real_click() {
  await settledPicture();
  await reachable('the locked picture map');
  const map = find('#leafMapDiv');
  await spreadTheGroup();
  for (const name of ['Bravo', 'Charlie']) {
    assert(within(find(markerOf(name)).getBoundingClientRect(), map.getBoundingClientRect()), `${name} inside the map`);
  }
  await reachable('a group spread on the locked picture map', spreadTheGroup);
  for (const name of ['Bravo', 'Charlie']) {
    await openMarkerPopup(markerOf(name));
    assertEqual(await text(`${MAP_POPUP} h3`), name, 'the name in the popup');
    await realClick(`${MAP_POPUP} .leaflet-popup-close-button`);
    await waitForGone(MAP_POPUP);
    await steadyBox(markerOf(name));
  }
}
