// An administrator edits and saves the libraries files, adds and renames an attribute, exports the
// projects to CSV and imports them back, then imports the package's projects and saves: the files
// on disk hold it all.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

const buttonOf = (root, text) =>
  [...document.querySelectorAll(`${root} button`)].find((e) => e.textContent.trim().startsWith(text));

async function openPanel(label) {
  await click(await waitFor(() => buttonOf('#panelButtons', label), `the panel button ${label}`));
  await waitFor(() => find('#panelButtons .selected')?.textContent.trim() === `${label} ▶`, `${label} chosen`);
}

async function readText(filePath) {
  return invoke('read_file', { filePath });
}

async function editLibraries() {
  await openPanel('Librairies and sharings');
  const fields = await waitFor(
    () => document.querySelectorAll('#path-list').length === 4 && document.querySelectorAll('#path-list'),
    'the four library keys',
  );
  const [models, api, , resources] = fields;
  await click(models.querySelector(':scope > button'));
  await type(await waitFor(() => models.querySelector('.path-input'), 'a model folder field'), fixture.libraries.model);
  await type(api.querySelector('.path-input'), fixture.libraries.api);
  await click(resources.querySelector(':scope > button'));
  await type(
    await waitFor(() => resources.querySelector('.path-input'), 'a resource field'),
    fixture.libraries.resource,
  );
  await click(resources.querySelector('.button-ro'));
  await waitFor(
    () => resources.querySelector('.button-ro').textContent.trim() === 'Read only',
    'the resource read only',
  );
  await reachable('the libraries panel with new paths');
  await click('#saveLibraries');
  await waitFor(toastWith('File RESOURCES saved'), 'both files saved');
  const folder = await invoke('get_libraries_folder');
  for (const [name, content] of Object.entries(fixture.libraries.files)) {
    assertEqual(await readText(await window.__NEX__.path.join(folder, name)), content, name);
  }
}

async function editAttributes() {
  await openPanel('Projects');
  await click('#manageAttributes');
  await waitFor('#newAttribute', 'the attributes dialog');
  await reachable('the attributes dialog');
  // A name that differs from another only by case is a distinct attribute.
  for (const name of ['zone', 'Etage']) {
    await type('#newAttribute', name);
    await click('.attribute.new button');
  }
  const box = (name) =>
    [...document.querySelectorAll('#attributes .attribute')].find(
      (e) => e.querySelector('.name')?.textContent === name,
    );
  await click((await waitFor(() => box('salle'), 'the attribute salle')).querySelector('button'));
  await type('#attributes input.rename', 'piece');
  await click(find('#attributes input.rename').nextElementSibling);
  await waitFor(() => box('piece'), 'the renamed attribute');
  // The confirmation is answered yes beside the flow.
  await click('#confirm');
  await waitForGone('#myDialog');
}

async function exportAndImportBack() {
  await openPanel('Import/Export');
  await click('#exportCSV');
  // The save dialog is answered beside the flow.
  await waitFor(() => invoke('check_path_exist', { filePath: fixture.csv }), 'the exported file', 20000);
  await waitFor(toastWith('Projects exported to'), 'the export reported');
  assertEqual(await readText(fixture.csv), fixture.exported, 'the exported projects');
  await click('#importCSV');
  await waitFor('#projectlist', 'the CSV preview', 20000);
  await reachable('the CSV preview');
  assertEqual(
    [...document.querySelectorAll('#projectlist .known')].map((e) => e.textContent),
    fixture.names,
    'the known projects',
  );
  await click('#confirm');
  await waitForGone('#myDialog');
}

async function importPackage() {
  await click('#importPackageProjects');
  await waitFor('#projectlist', 'the package preview');
  await reachable('the package preview');
  // The package is walked in the file system's listing order.
  const fresh = [...document.querySelectorAll('#projectlist .fresh')].map((e) => e.textContent).sort();
  assertEqual(fresh, fixture.packageNew, 'the new projects');
  await click('#confirm');
  await waitForGone('#myDialog');
}

async function test_an_administrator_edits_libraries_attributes_and_imports() {
  await waitFor(() => storesReady, 'stores-ready');
  await click('#admin');
  await waitFor('#admin.activated');
  await click('#settings');
  await waitFor('#settingsWindow');
  await editLibraries();
  await editAttributes();
  await exportAndImportBack();
  await importPackage();
  await click(await waitFor(() => !find('#save').disabled && find('#save'), 'Save enabled'));
  await waitFor(() => find('#save').disabled, 'Save disabled once saved');
  const data = JSON.parse(await readText(fixture.data));
  const byName = (a, b) => (a.name < b.name ? -1 : 1);
  assertEqual(data.projects.sort(byName), fixture.expected.projects, 'the projects in data.json');
  assertEqual(data.categories, fixture.expected.categories, 'the categories in data.json');
  const config = JSON.parse(await readText(fixture.config));
  assertEqual(config.views, fixture.expected.views, 'the views in config.json');
}
