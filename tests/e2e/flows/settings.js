// An administrator goes through the settings panels in the real window: removes and adds an
// executable, picks the image map's background, changes the cluster size and the map shown at
// start, saves, and the map follows; the next launch shows it all as it was left.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

const PICTURE = '#leafMapDiv .leaflet-image-layer';
// A step that waits for a system dialog to be answered: a busy machine is slow to show one.
const DIALOG_TIMEOUT = 20000;
const PANELS = ['Main', 'Projects', 'Executables', 'Map', 'Librairies and sharings', 'Import/Export', 'About'];

const buttonOf = (root, text) =>
  [...document.querySelectorAll(`${root} button, ${root} [role="button"]`)].find((e) =>
    e.textContent.trim().startsWith(text),
  );

async function openPanel(label) {
  await click(await waitFor(() => buttonOf('#panelButtons', label), `the panel button ${label}`));
  await waitFor(() => find('#panelButtons .selected')?.textContent.trim() === `${label} ▶`, `${label} chosen`);
}

async function openSettingsInAdminMode() {
  await waitFor(() => storesReady, 'stores-ready');
  await click('#admin');
  await waitFor('#admin.activated');
  await click('#settings');
  await waitFor('#settingsWindow');
}

const application = (name) => () =>
  [...document.querySelectorAll('.dropdown')].find((e) => e.querySelector('.name')?.textContent === name);
const row = (version) => () =>
  [...document.querySelectorAll('.executable')].find((e) => e.querySelector('.block span')?.textContent === version);
const countOf = (name) => application(name)()?.querySelector('.count').textContent.trim();

// Opens the list of `name` unless it is open already.
async function expand(name) {
  const header = await waitFor(application(name), `the application ${name}`);
  if (!header.classList.contains('opened')) await click(header);
  await waitFor('#exec-list');
}

async function setSlider(input, value) {
  step(`slide to ${value}`);
  input.value = String(value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
}

async function choose(select, value) {
  step(`choose ${value}`);
  select.value = value;
  select.dispatchEvent(new Event('change', { bubbles: true }));
}

const texts = (selector) => [...document.querySelectorAll(selector)].map((e) => e.textContent.trim());

// The picture map with the background chosen in the settings, its markers never grouped.
async function seeThePictureMapUngrouped() {
  const picture = await waitFor(PICTURE, 'the image map');
  // The demo's own background is 1600 by 1000 pixels; the chosen one 800 by 600.
  await waitFor(() => picture.naturalWidth === 800 && picture.naturalHeight === 600, 'the chosen background');
  await waitFor('#leafMapDiv .leaflet-marker-icon', 'the markers');
  assertEqual(document.querySelectorAll('#leafMapDiv .marker-cluster').length, 0, 'the marker groups');
}

const sliders = () => [...document.querySelectorAll('#clusterSizeInput')];
const enabled = (selector) => () => {
  const button = find(selector);
  return button && !button.disabled && button;
};

async function test_an_administrator_changes_the_settings_and_they_survive_a_restart() {
  await openSettingsInAdminMode();
  assertEqual(
    [...document.querySelectorAll('#panelButtons button')].map((b) => b.textContent.trim().replace(' ▶', '')),
    PANELS,
    'the panels',
  );
  for (const label of PANELS) await openPanel(label);

  await openPanel('Executables');
  await expand('Farnex');
  await reachable('the executables of an application');
  await click(
    await waitFor(() => row('1.4.2')()?.querySelector('button[title="Remove the executable"]'), 'the remove button'),
  );
  await waitFor(() => countOf('Farnex') === '0 executable(s)', 'Farnex without executable', DIALOG_TIMEOUT);

  await click('#addExecutable');
  const name = await waitFor('#executableAdditor input', 'the new executable dialog', DIALOG_TIMEOUT);
  assertEqual(await text('#executableAdditor h3'), 'Add Korvel executable', 'the dialog heading');
  await reachable('the new executable dialog');
  await type(name, 'Korvel 4.4');
  await click(buttonOf('#executableAdditor', 'Confirm'));
  await waitForGone('#myDialog');
  await expand('Korvel');
  // The demo lists a Korvel whose file is gone: its status settles once the load has looked.
  const missing = () => [...document.querySelectorAll('.executable')].find((e) => e.textContent.includes('Korvel 4.0'));
  await waitFor(() => missing()?.querySelector('.status').textContent.trim() === 'Not available', 'the missing Korvel');
  await waitFor(row('4.4.0'), 'the new row');
  assertEqual(await text(row('4.4.0')().querySelector('.status')), 'Available', 'the new executable found on disk');

  await openPanel('Map');
  const before = find('#bgButton img.preview')?.src;
  await click('#bgButton');
  const confirm = await waitFor(
    () => buttonOf('#imageAdditorContent', 'Confirm'),
    'the picture dialog',
    DIALOG_TIMEOUT,
  );
  await waitFor(() => !confirm.disabled, 'the picture loaded');
  await reachable('the picture dialog');
  await click(confirm);
  await waitForGone('#myDialog');
  await waitFor(
    () => find('#bgButton img.preview')?.src !== before && find('#bgButton img.preview'),
    'the new background',
  );
  await setSlider(sliders()[0], 40);
  await setSlider(sliders()[1], 0);
  assertEqual(texts('.clusterValue'), ['40 pixels', 'Grouping off'], 'the slider labels');
  await choose(find('#mapType'), 'image');
  await reachable('the map panel with a background');

  await click(await waitFor(enabled('#save'), 'Save enabled'));
  await waitFor(() => find('#save').disabled, 'Save disabled once saved');
  const config = JSON.parse(await invoke('read_file', { filePath: fixture.config }));
  const data = JSON.parse(await invoke('read_file', { filePath: fixture.data }));
  assertEqual(config.layers_options.clusterSize, { geographic: 40, image: 0 }, 'the cluster sizes saved');
  assertEqual(config.layers_options.defaultLayer, 'image', 'the map at start saved');
  assertEqual(
    config.layers.map((layer) => layer.bounds),
    [
      [
        [0, 0],
        [600, 800],
      ],
    ],
    'the background bounds saved',
  );
  assert(
    config.layers[0].diskpath.startsWith('<LAYERS>'),
    `the background copied into its root: ${config.layers[0].diskpath}`,
  );
  const added = data.executables.filter((exec) => exec.diskpath === fixture.newDiskpath);
  assertEqual(
    added,
    [{ app_id: 'KV', name: 'Korvel 4.4', diskpath: fixture.newDiskpath, in_production: false }],
    'the new executable saved',
  );
  assert(!data.executables.some((exec) => exec.app_id === 'FX'), 'the removed executable is not saved');

  await click('#home');
  await seeThePictureMapUngrouped();
  await reachable('the picture map chosen at start');
}

async function restarted_test_an_administrator_changes_the_settings_and_they_survive_a_restart() {
  await openSettingsInAdminMode();
  await openPanel('Executables');
  assertEqual(countOf('Farnex'), '0 executable(s)', 'Farnex after the restart');
  await expand('Korvel');
  const added = await waitFor(row('4.4.0'), 'the added row');
  assert(added.textContent.includes('Korvel 4.4'), 'the added executable keeps its name');
  assert(await invoke('check_path_exist', { filePath: fixture.newExecutable }), 'no executable file touched');

  await openPanel('Map');
  await waitFor(() => sliders().length === 2, 'the sliders');
  assertEqual(
    sliders().map((input) => input.value),
    ['40', '0'],
    'the cluster sizes',
  );
  assertEqual(find('#mapType').value, 'image', 'the map at start');
  await waitFor('#bgButton img.preview', 'the background preview');
  await click('#home');
  await seeThePictureMapUngrouped();
}
