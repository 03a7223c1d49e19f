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
  await reachable('the main page of a user');
}

async function test_the_language_switch_changes_the_head_texts() {
  await waitFor('#settings');
  const shown = find('#settings').textContent.trim() === HEAD.fr.settings ? 'fr' : 'en';
  const other = shown === 'fr' ? 'en' : 'fr';
  assertEqual(find('#lang-switch').textContent.trim(), HEAD[shown].language, 'the language shown at start');
  await click('#lang-switch');
  await waitFor(`#lang-${other}`, 'the language dialog');
  await reachable('the language dialog');
  await click(`#lang-${other}`);
  await waitForGone('#myDialog');
  assertEqual(await text('#settings'), HEAD[other].settings, 'the settings button text');
  assertEqual(find('#settings').title, HEAD[other].title, 'the settings button title');
  assertEqual(await text('#lang-switch'), HEAD[other].language, 'the language button text');
  assert(find('#lang-switch img').src.endsWith(`/icons/head/${other}.png`), 'the flag of the new language');
}

// The box of the tooltip a title shows once the pointer rests on its element. The toolkit may wait
// for a further move before it shows one (after a click, say), as a person's pointer makes.
async function restingTooltip(target) {
  const e = await element(target);
  await realHover(e, { at: [0.3, 0.3] });
  await realHover(e);
  const [box] = await waitFor(
    async () => {
      const shown = await shownTooltips();
      return shown.length === 1 && shown;
    },
    `the tooltip of ${describe(target)}`,
  );
  return box;
}

const tooltipsOtherThan = (box) => async () =>
  (await shownTooltips()).every((shown) => JSON.stringify(shown) !== JSON.stringify(box));

async function test_a_tooltip_goes_with_its_element_under_a_resting_pointer() {
  await waitFor('#head');
  // Over the page, so that nothing with a title lies under the pointer once the button is gone.
  const host = document.createElement('div');
  host.innerHTML = '<button id="titled" title="A title" style="margin: 200px">Titled</button>';
  host.style.cssText = 'position: fixed; inset: 0; background: white; z-index: 100000';
  document.body.appendChild(host);
  await restingTooltip('#titled');
  find('#titled').remove();
  await waitFor(async () => (await shownTooltips()).length === 0, 'the tooltip to go');
  host.remove();
}

async function test_a_dialog_that_closes_under_a_resting_pointer_takes_its_close_tooltip_along() {
  await waitFor('#settings');
  await realClick('#lang-switch');
  const close = await waitFor('#myDialog button[title]', 'the close button of the dialog');
  await steadyBox('#myDialog');
  const closeTooltip = await restingTooltip(close);
  // Closed by the page, as a dialog closes when its work is done: the pointer does not move.
  step('the page closes the dialog');
  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  await waitForGone('#myDialog');
  await waitFor(tooltipsOtherThan(closeTooltip), 'the close button tooltip to go');
}
