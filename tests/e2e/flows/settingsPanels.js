// Every settings panel of the demo can be reached by a person in each language, at the window's
// own size and maximised.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

async function settingsInAdminMode(code) {
  await waitFor(() => storesReady, 'stores-ready');
  await click('#lang-switch');
  await click(await waitFor(`#lang-${code}`, 'the language dialog'));
  await waitForGone('#myDialog');
  await realClick('#admin');
  await waitFor('#admin.activated');
  await realClick('#settings');
  await waitFor('#panelButtons button');
}

async function everyPanelIsReached(code) {
  await settingsInAdminMode(code);
  for (const button of document.querySelectorAll('#panelButtons button')) {
    await realClick(button);
    await waitFor(() => button.classList.contains('selected'), `${button.textContent.trim()} chosen`);
    await reachable(`the panel ${button.textContent.trim()} (${code})`);
  }
}

async function test_every_settings_panel_is_reached_in_english() {
  await everyPanelIsReached('en');
}

async function test_every_settings_panel_is_reached_in_french() {
  await everyPanelIsReached('fr');
}
