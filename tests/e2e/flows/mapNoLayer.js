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

// A tile shows whole as soon as it is in: the page is drawn without the GPU, and a fade would paint
// the whole map anew at each of its frames. The tiles uncovered by a real drag are read the moment
// each is marked loaded, when a fade would have just set it transparent.
async function test_the_tiles_a_drag_uncovers_show_whole_at_once() {
  await waitFor(() => find('#leafMapDiv img.leaflet-tile-loaded'), 'a tile drawn');
  const seen = [];
  const watch = new MutationObserver((changes) => {
    for (const { target } of changes) {
      if (target.classList.contains('leaflet-tile-loaded')) seen.push(getComputedStyle(target).opacity);
    }
  });
  watch.observe(find('#leafMapDiv'), { subtree: true, attributes: true, attributeFilter: ['class'] });
  await realDrag('#leafMapDiv', '#leafMapDiv', { at: [0.1, 0.1] });
  await waitFor(() => seen.length > 0, 'a tile the drag uncovered');
  await settled();
  watch.disconnect();
  assert(
    seen.every((opacity) => opacity === '1'),
    `every tile shown whole once loaded, not ${seen.join(', ')}`,
  );
}
