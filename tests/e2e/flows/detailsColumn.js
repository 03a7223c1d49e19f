// The selected project's details beside the list, at the window's own size: an administrator
// reaches every fold and button by scrolling the column, and long values stay inside it.
const DETAILS = '.details-column';

async function language(code) {
  await click('#lang-switch');
  await click(`#lang-${code}`);
  await waitForGone('#myDialog');
}

// The project selected in admin mode, with its three folds open.
async function openDetails() {
  await click('#admin');
  await waitFor('#admin.activated');
  await realClick('text=Nord');
  await realClick(await waitFor(`text=${fixture.name}`, 'the project row'));
  await waitFor('.details #buttonsPanel, .details .fold', 'the details');
  for (const fold of [...document.querySelectorAll('.details .fold')]) await realClick(fold);
  await waitFor('#buttonsPanel', 'the parameters block');
}

async function test_every_control_of_the_details_is_reached_in_both_languages() {
  await openDetails();
  for (const code of ['en', 'fr']) {
    await language(code);
    await reachable(`the details of a project (${code})`);
  }
}

async function test_the_wheel_scrolls_the_column_to_its_last_buttons() {
  await openDetails();
  const column = find(DETAILS);
  const remove = find('#buttonsPanel button:last-child');
  assert(remove.getBoundingClientRect().bottom > window.innerHeight, 'the remove button starts below the window');
  await realWheel(column, 15);
  await waitFor(() => column.scrollTop > 0, 'the column to scroll');
  const box = remove.getBoundingClientRect();
  const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
  assert(hit === remove || remove.contains(hit), `the remove button is under the pointer, not ${hit?.outerHTML}`);
}

async function test_long_values_end_in_an_ellipsis_with_their_whole_text_as_title() {
  await openDetails();
  const column = find(DETAILS).getBoundingClientRect();
  const title = find('.details .title');
  const link = find('.details dd .link');
  for (const [what, e, whole] of [
    ['the name', title, fixture.name],
    ['the folder', link, fixture.folder],
  ]) {
    assertEqual(e.getAttribute('title'), whole, `the title of ${what}`);
    assert(e.scrollWidth > e.clientWidth, `${what} is cut`);
    assertEqual(getComputedStyle(e).textOverflow, 'ellipsis', `how ${what} is cut`);
  }
  const edit = find('.details .title-line button:last-child').getBoundingClientRect();
  assert(edit.right <= column.right, `the edit button ends at ${edit.right}, inside the column (${column.right})`);
}

// Glyphs beyond the stored font's planes come from a system emoji font, which a machine may lack.
async function test_no_control_of_the_details_needs_an_emoji_font() {
  await openDetails();
  const pin = find('.details .pin');
  assert(pin.querySelector('img[src$="icons/pin.svg"]'), 'the pin shows the stored picture');
  const astral = [...document.querySelectorAll('.details button')].filter((b) =>
    [...b.textContent].some((c) => c.codePointAt(0) > 0xffff),
  );
  assertEqual(
    astral.map((b) => b.textContent.trim()),
    [],
    'buttons with characters beyond the stored font',
  );
}
