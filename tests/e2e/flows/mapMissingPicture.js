// A layer whose picture is missing: an error, and the geographic map in its place.
const GONE = 'could not be found, going back to geographical map';

async function test_a_missing_picture_is_reported_and_the_geographic_map_shown() {
  const toast = await waitFor(toastWith(GONE), 'the error toast');
  assert(toast.textContent.includes(fixture.picture), `the toast names the picture: ${toast.textContent}`);
  await waitFor(() => find('#leafMapDiv img.leaflet-tile-loaded'), 'the geographic map');
  assert(!find('#leafMapDiv .leaflet-image-layer'), 'no picture on the map');
  // The layer is still set: the user may switch again.
  assert(!find('#map_switch').disabled, 'the switch is enabled');
  await reachable('the geographic map in place of a missing picture');
}
