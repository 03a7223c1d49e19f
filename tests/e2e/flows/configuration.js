// An administrator edits a project's configuration in the real window (a check box, a folder chosen
// in the file dialog, an erased path, a model's display options): the file on disk holds
// exactly the merged text, and the editor opened again shows what was confirmed.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

const STRUCTURE = '<PROJECT_PATH>/Modeles/structure.kvz';

const models = () => [...document.querySelectorAll('#param-AUTOLOAD_FILES .element input')].map((input) => input.value);

async function openConfiguration() {
  const fold = [...document.querySelectorAll('.details .fold')].find((button) =>
    button.textContent.includes('Parameters'),
  );
  if (!find('#buttonsPanel')) await click(fold);
  await click(await waitFor('text=Edit the project parameters'));
  await waitFor('#file-PROJECT', 'the project file section');
  await waitFor(() => models().length === 3, 'the three models');
}

// The options menu of the model `entry`, opened where a real click puts it; gives its toggles' texts
// by name.
async function openOptions(entry) {
  const row = [...document.querySelectorAll('#param-AUTOLOAD_FILES .element')].find(
    (e) => e.querySelector('input').value === entry,
  );
  await realClick(row.querySelector('.options button'));
  await waitFor('.autoload-menu', 'the options menu');
  return Object.fromEntries(
    ['view360', 'view2D', 'view3D', 'mouseHover', 'transparency'].map((name) => [
      name,
      find(`#autoload-${name}`).textContent.trim(),
    ]),
  );
}

async function test_an_administrator_edits_a_projects_configuration() {
  await waitFor(() => storesReady, 'stores-ready');
  await click('#admin');
  await click(await waitFor('text=Pont de Lisle'));
  await waitFor(() => find('.details h3')?.textContent === 'Pont de Lisle', 'the details');
  await openConfiguration();
  assertEqual(
    models(),
    ['<PROJECT_PATH>/Modeles/reseaux.olz', '<PROJECT_PATH>/Modeles/abords.kvz', STRUCTURE],
    'the models read',
  );
  assertEqual(find('#input-SITE_STRUCTURE').value, 'Site_Structure.xml', 'the site structure read');
  assert(!find('#input-READ_WRITE_LOCAL_LOCATOR_CACHE').checked, 'the locator cache unchecked as read');
  await reachable('the configuration editor');

  await click('#input-READ_WRITE_LOCAL_LOCATOR_CACHE');
  await click('#param-POINTCLOUDFOLDER .browse');
  await waitFor(() => find('#input-POINTCLOUDFOLDER').value === 'Nuages/TROV2', 'the point cloud folder chosen', 30000);
  await click('#param-SITE_STRUCTURE .erase');
  await waitFor(() => find('#input-SITE_STRUCTURE').value === '', 'the site structure erased');
  assertEqual(
    await openOptions(STRUCTURE),
    { view360: 'ON', view2D: 'ON', view3D: 'ON', mouseHover: 'ON', transparency: 'OFF' },
    'the options read',
  );
  await reachable('the options of a model', () => openOptions(STRUCTURE));
  await click('#autoload-view3D');
  await click('#autoload-valid');
  await waitForGone('.autoload-menu');
  await click('#config-confirm');
  await waitForGone('#myDialog');
  await waitFor(
    async () => (await invoke('read_file', { filePath: fixture.conf })) === fixture.expected,
    'the merged file',
  );

  await openConfiguration();
  assert(find('#input-READ_WRITE_LOCAL_LOCATOR_CACHE').checked, 'the locator cache checked');
  assertEqual(find('#input-POINTCLOUDFOLDER').value, 'Nuages/TROV2', 'the point cloud folder');
  assertEqual(find('#input-SITE_STRUCTURE').value, '', 'the site structure');
  assertEqual(
    await openOptions(STRUCTURE),
    { view360: 'ON', view2D: 'ON', view3D: 'OFF', mouseHover: 'ON', transparency: 'OFF' },
    'the options saved',
  );
  await click('#config-cancel');
  await waitForGone('#myDialog');
}
