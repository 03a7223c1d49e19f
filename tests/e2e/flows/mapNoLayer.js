// The picture map asked for at start without any layer: the geographic map, drawn from the tiles.
async function test_without_a_layer_the_geographic_map_shows_and_the_switch_is_disabled() {
  const tile = await waitFor(() => find('#leafMapDiv img.leaflet-tile-loaded'), 'a tile drawn');
  assert(tile.src.startsWith('http://127.0.0.1:'), `the tile came from the local server, not ${tile.src}`);
  assert(
    find('#leafMapDiv .leaflet-control-attribution').textContent.includes('© OpenStreetMap contributors'),
    'the attribution',
  );
  const button = await waitFor('#map_switch');
  assert(button.disabled, 'the switch is disabled');
  assertEqual(button.title, fixture.noLayerTitle, 'the switch title');
  assert(!find('#leafMapDiv .leaflet-image-layer'), 'no picture on the map');
  assertEqual(await text('#coordinates-infos'), '-', 'the coordinates before the mouse moves');
  await reachable('the geographic map without a layer');
}
