// Walks the demo's main screens in the language `fixture.language` and writes a screenshot of each
// at the window's own size and maximised into `fixture.folder`.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

async function shot(name) {
  await settled();
  await screenshot(`${fixture.folder}/${name}-${fixture.language}-800x600.png`);
  await setWindow('maximised');
  await screenshot(`${fixture.folder}/${name}-${fixture.language}-maximised.png`);
  await setWindow('restored');
}

async function closeDialog() {
  step('press Escape');
  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  await waitForGone('#myDialog');
}

async function test_screens() {
  await waitFor(() => storesReady, 'stores-ready');
  if (await waitFor('#popupImg', 'the start-up picture', 3000).catch(() => null)) {
    await shot('start-up-picture');
    await closeDialog();
  }
  await click('#lang-switch');
  await click(await waitFor(`#lang-${fixture.language}`, 'the language dialog'));
  await waitForGone('#myDialog');
  await shot('main');
  await click('text=Nord');
  await click(await waitFor('#sections button.proj'));
  await shot('project-selected');
  await click('#admin');
  await shot('admin');
  for (const fold of [...document.querySelectorAll('.details .fold')]) await click(fold);
  await shot('project-details');
  await click('.details .title-line button:last-child');
  await waitFor('#myDialog #confirm', 'the project editor');
  await shot('project-editor');
  await closeDialog();
  await click(await waitFor('#buttonsPanel button', 'the parameters block'));
  await waitFor('#config-confirm', 'the configuration editor', 20000);
  await shot('configuration-editor');
  await closeDialog();
  await click('#map_switch');
  await shot('picture-map');
  await click('#map_switch');
  await click('#lang-switch');
  await waitFor('#myDialog');
  await shot('language-dialog');
  await closeDialog();
  await click('#viewGlobal button');
  await waitFor('#myDialog #vracAttr');
  await shot('view-editor');
  await closeDialog();
  await click('#settings');
  // The settings load the first time they are shown.
  await waitFor('#panelButtons button', 'the settings');
  let importPanel = null;
  for (const [index, button] of [...document.querySelectorAll('#panelButtons button')].entries()) {
    await click(button);
    await shot(`settings-${index + 1}`);
    if (find('#importCSV')) importPanel = button;
  }
  // The file dialog is answered with the demo's CSV file beside the walk.
  await click(importPanel);
  await click('#importCSV');
  await waitFor('#projectlist', 'the CSV preview', 20000);
  await shot('csv-preview');
  await closeDialog();
}
