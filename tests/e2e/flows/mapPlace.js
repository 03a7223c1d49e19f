// An administrator places a project by clicking the map: one rounded position of that kind, kept
// by the next save.
const enabled = (selector) => () => {
  const button = find(selector);
  return button && !button.disabled && button;
};

async function test_placing_a_project_stores_one_rounded_position() {
  await click('#admin');
  await click(await waitFor('text=Lyon', 'the project in the list'));
  await click(await waitFor('.details .fold', 'the fold of the details'));
  await click(await waitFor('.details .pin', 'the pin of the details'));
  const map = find('#leafMapDiv');
  await waitFor(() => map.style.cursor === 'crosshair', 'the crosshair over the map');
  await reachable('a project being placed');
  await realClick(map, { at: [1 / 3, 1 / 3] });
  await waitFor(() => map.style.cursor === 'default', 'the placement to end');
  await click(await waitFor(enabled('#save'), 'Save, enabled by the new position'));
  await waitFor(() => find('#save').disabled, 'Save disabled once saved');
  await reachable('a project placed and saved');
  const saved = JSON.parse(await invoke('read_file', { filePath: fixture.data })).projects[0].positions;
  const placed = saved.filter((position) => position.type === 'geographic');
  assertEqual(placed.length, 1, 'geographic positions');
  assert(JSON.stringify(placed[0].coordinates) !== JSON.stringify(fixture.before), 'the position moved');
  for (const value of placed[0].coordinates) {
    assert(Math.abs(value * 1e5 - Math.round(value * 1e5)) < 1e-6, `${value} is rounded to 5 decimals`);
  }
  assertEqual(
    saved.filter((position) => position.type === 'image'),
    [fixture.image],
    'the image position kept',
  );
}
