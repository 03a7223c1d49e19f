// The page shell in the real window: the head with its pictures and buttons, the main area, and
// the language switch.
const HEAD = {
  en: { settings: 'Settings', title: 'Open the settings', language: 'English' },
  fr: { settings: 'Paramètres', title: 'Ouvrir les paramètres', language: 'Français' },
};

const loaded = (selector) => () => {
  const picture = find(selector);
  return picture?.complete && picture.naturalWidth > 0;
};

async function test_the_page_shell_is_drawn_with_its_pictures() {
  await waitFor('.project-section', 'the project column once the map parameters are loaded');
  assert(find('#map').classList.contains('partial'), 'the map beside the column');
  await waitFor(loaded('#logo-button img'), 'the logo');
  await waitFor(loaded('#settings img'), 'the settings picture');
  await waitFor(loaded('#lang-switch img'), 'the flag of the language');
  assert(!find('#admin'), 'no admin button for a user who is not listed');
  assertEqual(find('#head').getBoundingClientRect().height, 100, 'the head height');
}

async function test_the_language_switch_changes_the_head_texts() {
  await waitFor('#settings');
  const shown = find('#settings').textContent.trim() === HEAD.fr.settings ? 'fr' : 'en';
  const other = shown === 'fr' ? 'en' : 'fr';
  assertEqual(find('#lang-switch').textContent.trim(), HEAD[shown].language, 'the language shown at start');
  await click('#lang-switch');
  await click(`#lang-${other}`);
  await waitForGone('#myDialog');
  assertEqual(await text('#settings'), HEAD[other].settings, 'the settings button text');
  assertEqual(find('#settings').title, HEAD[other].title, 'the settings button title');
  assertEqual(await text('#lang-switch'), HEAD[other].language, 'the language button text');
  assert(find('#lang-switch img').src.endsWith(`/icons/head/${other}.png`), 'the flag of the new language');
}
