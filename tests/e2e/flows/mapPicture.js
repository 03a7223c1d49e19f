// The picture map when pan and zoom are allowed: the wheel zooms, and a selection flies to the project.
const PICTURE = '#leafMapDiv .leaflet-image-layer';

// The picture's place once the map has settled beside the project column.
async function settledPicture() {
  await waitFor('text=Alpha', 'the project column');
  return steadyBox(PICTURE);
}

async function wheel() {
  const map = find('#leafMapDiv');
  const box = map.getBoundingClientRect();
  step('wheel over the map');
  map.dispatchEvent(
    new WheelEvent('wheel', {
      deltaY: -300,
      deltaMode: 0,
      bubbles: true,
      cancelable: true,
      clientX: box.left + box.width / 2,
      clientY: box.top + box.height / 2,
    }),
  );
}

async function test_the_wheel_zooms_the_picture() {
  const before = await settledPicture();
  await wheel();
  await waitFor(() => JSON.stringify(find(PICTURE).getBoundingClientRect()) !== before, 'the picture to grow');
}

async function test_selecting_a_project_flies_to_it() {
  const before = await settledPicture();
  await click('text=Alpha');
  await waitFor(() => JSON.stringify(find(PICTURE).getBoundingClientRect()) !== before, 'the picture to move');
}

const DELTA = '#leafMapDiv .leaflet-marker-icon[title="Delta"]';

async function test_a_popup_by_the_top_edge_opens_inside_the_map_with_its_buttons_in_reach() {
  await settledPicture();
  await reachable('the picture map');
  await realClick('#admin');
  await waitFor('#admin.activated', 'admin mode');
  const marker = await waitFor(DELTA, 'the marker of Delta');
  const map = find('#leafMapDiv');
  assert(marker.getBoundingClientRect().top - map.getBoundingClientRect().top < 60, 'Delta by the map top');
  await openMarkerPopup(DELTA);
  assertEqual(await text(`${MAP_POPUP} h3`), 'Delta', 'the name in the popup');
  for (const part of ['h3', '.leaflet-popup-close-button', 'button[title="Edit the project"]']) {
    assert(
      within(find(`${MAP_POPUP} ${part}`).getBoundingClientRect(), map.getBoundingClientRect()),
      `${part} of the popup inside the map`,
    );
  }
  await reachable('a popup by the top of the picture map', () => reopenMarkerPopup(DELTA));
  await realClick(`${MAP_POPUP} button[title="Edit the project"]`);
  await waitFor('#myDialog #confirm', 'the editor of Delta');
  step('press Escape');
  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  await waitForGone('#myDialog');
  await realClick(`${MAP_POPUP} .leaflet-popup-close-button`);
  await waitForGone(MAP_POPUP);
}
