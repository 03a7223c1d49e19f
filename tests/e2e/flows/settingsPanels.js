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

// The panels from `first` up to `end`: checked at both sizes, four of them fill a flow's time.
async function panelsAreReached(code, first, end) {
  await settingsInAdminMode(code);
  for (const button of [...document.querySelectorAll('#panelButtons button')].slice(first, end)) {
    await realClick(button);
    await waitFor(() => button.classList.contains('selected'), `${button.textContent.trim()} chosen`);
    await reachable(`the panel ${button.textContent.trim()} (${code})`);
  }
}

async function test_the_first_settings_panels_are_reached_in_english() {
  await panelsAreReached('en', 0, 4);
}

async function test_the_last_settings_panels_are_reached_in_english() {
  await panelsAreReached('en', 4);
}

async function test_the_first_settings_panels_are_reached_in_french() {
  await panelsAreReached('fr', 0, 4);
}

async function test_the_last_settings_panels_are_reached_in_french() {
  await panelsAreReached('fr', 4);
}
