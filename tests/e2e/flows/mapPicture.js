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
