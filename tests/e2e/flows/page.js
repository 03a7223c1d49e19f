// The page shell in the real window: the page loads with the launcher's facts, commands go to the
// native side and back, and native messages become toasts that the user can close.

async function test_the_page_shell_opens_with_the_launchers_version_and_folder() {
  await waitFor('#head');
  assertEqual(document.title, 'NEX Brenmar', 'the title');
  assertEqual(await invoke('get_version'), fixture.version, 'the version');
  assertEqual(await invoke('get_exec_path'), fixture.app, 'the executable folder');
}

async function test_a_command_round_trip_reads_the_stand_ins_product_information() {
  for (const [diskpath, name, version] of fixture.executables) {
    assertEqual(await invoke('get_metadata', { filePath: diskpath }), [name, version], diskpath);
  }
  assertEqual(await invoke('get_metadata', { filePath: fixture.app }), [null, null], 'a folder');
}

async function test_native_messages_become_toasts_that_close() {
  await waitFor('#head');
  for (const content of ['first message', 'second message']) {
    await window.__NEX__.event.emit('display_backend_log', { log_type: 'INFO', content });
  }
  const first = await waitFor(toastWith('first message'), 'the first toast');
  await waitFor(toastWith('second message'), 'the second toast');
  await reachable('two toasts over the main page');
  await click(first.querySelector('button'));
  await waitFor(() => !toastWith('first message')(), 'the first toast to close');
  assert(toastWith('second message')(), 'the second toast stays');
}

async function test_the_shared_files_read_as_the_pages_write_them() {
  for (const file of ['config', 'data']) {
    const path = await invoke('get_nex_file', { file });
    const content = await invoke('read_file', { filePath: path });
    const parsed = JSON.parse(content);
    assertEqual(content, JSON.stringify(parsed, null, '\t'), `${file}.json as the pages write it`);
    assertEqual(parsed.version, fixture.versions[file], `the version of ${file}.json`);
  }
}

// A picture shown at its size once loaded.
async function loadedSize(src) {
  const picture = document.createElement('img');
  picture.src = src;
  document.body.appendChild(picture);
  await waitFor(() => picture.complete && picture.naturalWidth, `${src} to load`);
  return [picture.naturalWidth, picture.naturalHeight];
}

async function test_a_package_picture_is_shown_at_its_size() {
  assertEqual(await loadedSize(window.__NEX__.core.convertFileSrc(fixture.picture)), [24, 16], 'the picture size');
}

async function test_the_splash_picture_is_drawn_at_its_size() {
  assertEqual(await loadedSize('splash_NEX_Brenmar.bmp'), [500, 250], 'the splash picture');
}

async function test_the_pages_text_and_the_maps_are_drawn_in_the_stored_font() {
  await waitFor('#head');
  await document.fonts.ready;
  const faces = [...document.fonts].filter((face) => face.family.replace(/['"]/g, '') === 'Wexa');
  assertEqual(
    faces.map((face) => face.status),
    ['loaded'],
    "the stored font of the page's family",
  );
  assert(document.fonts.check('16px Wexa', 'Aé€Ωж'), 'its Latin, Greek and Cyrillic letters');
  const family = getComputedStyle(document.querySelector('.page')).fontFamily;
  for (const selector of ['.leaflet-container', '.leaflet-control-zoom-in', '.leaflet-control-attribution']) {
    assertEqual(getComputedStyle(await waitFor(selector)).fontFamily, family, `the font of ${selector}`);
  }
}
