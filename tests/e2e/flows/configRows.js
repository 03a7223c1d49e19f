// The configuration editor at the window's own size and maximised: each key's row keeps its text,
// its control and its buttons on one line, a check box beside its text, and a path field wide
// enough to read a file's name; the options menu of a model opens inside the dialog.
const EDITOR = '#myDialog';
// A path field narrower than this cuts the names of most files.
const PATH_FIELD_MIN = 200;

async function language(code) {
  await click('#lang-switch');
  await click(`#lang-${code}`);
  await waitForGone(EDITOR);
}

async function openProjectConfiguration() {
  await language('en');
  await click('#admin');
  await waitFor('#admin.activated');
  await realClick(await waitFor('text=Pont de Lisle', 'the project row'));
  await realClick(await waitFor(() => [...document.querySelectorAll('.details .fold')].at(-1), 'the last fold'));
  await realClick(await waitFor('text=Edit the project parameters'));
  await waitFor('#file-PROJECT', 'the project file section');
  await steadyBox(EDITOR); // once it has slid in
}

// What is wrong with the rows of the open editor at the window's present size.
function rowFaults() {
  const faults = [];
  for (const row of document.querySelectorAll(`${EDITOR} .row[id^="param-"]`)) {
    const boxes = [...row.children].map((part) => part.getBoundingClientRect());
    if (Math.max(...boxes.map((b) => b.top)) >= Math.min(...boxes.map((b) => b.bottom))) {
      faults.push(`${row.id}: its parts lie on several lines`);
    }
    const label = row.querySelector('label').getBoundingClientRect();
    const check = row.querySelector(':scope > input[type=checkbox]');
    if (check && check.getBoundingClientRect().left - label.right > 16) {
      faults.push(
        `${row.id}: the check box stands ${check.getBoundingClientRect().left - label.right} px from its text`,
      );
    }
    const path = row.querySelector(':scope > input[readonly]');
    if (path && path.clientWidth < PATH_FIELD_MIN)
      faults.push(`${row.id}: its path field is ${path.clientWidth} px wide`);
    if (path && path.scrollWidth > path.clientWidth) faults.push(`${row.id}: "${path.value}" is cut`);
  }
  return faults.map((fault) => `${window.innerWidth}×${window.innerHeight}: ${fault}`);
}

async function assertRowsAtBothSizes(what) {
  const faults = rowFaults();
  try {
    await setWindow('maximised');
    faults.push(...rowFaults());
  } finally {
    await setWindow('restored');
  }
  assertEqual(faults, [], `the rows of ${what}`);
}

async function test_the_project_configuration_keeps_each_row_on_one_line_in_both_languages() {
  await openProjectConfiguration();
  await assertRowsAtBothSizes('the project configuration (en)');
  await reachable('the project configuration (en)');
  await click('#config-cancel');
  await waitForGone(EDITOR);
  await language('fr');
  await realClick('text=Modifier les paramètres du projet');
  await waitFor('#file-PROJECT', 'the project file section');
  await steadyBox(EDITOR);
  await assertRowsAtBothSizes('the project configuration (fr)');
}

async function test_a_models_options_menu_opens_inside_the_dialog() {
  await openProjectConfiguration();
  const dialog = find(EDITOR);
  for (const gear of [...document.querySelectorAll('#param-AUTOLOAD_FILES .options button')]) {
    await realClick(gear, { at: [0.9, 0.5] });
    const menu = await waitFor('.autoload-menu', 'the options menu');
    const shown = dialog.getBoundingClientRect();
    const box = menu.getBoundingClientRect();
    assert(box.right <= shown.left + dialog.clientLeft + dialog.clientWidth, `the menu ends at ${box.right}, inside`);
    assert(dialog.scrollWidth <= dialog.clientWidth, 'the dialog does not scroll sideways');
    await realClick('#autoload-valid');
    await waitForGone('.autoload-menu');
  }
}

// The executables panel in admin mode, Korvel's list open.
async function openKorvel() {
  await language('en');
  await click('#admin');
  await waitFor('#admin.activated');
  await realClick('#settings');
  const panelButton = () =>
    [...document.querySelectorAll('#panelButtons button')].find((b) => b.textContent.includes('Executables'));
  await realClick(await waitFor(panelButton, 'the executables panel button'));
  const korvel = () => [...document.querySelectorAll('.dropdown')].find((e) => e.textContent.includes('Korvel'));
  await realClick(await waitFor(korvel, 'Korvel'));
  await waitFor('#executableActions', 'the executable row with its buttons');
}

async function test_the_executables_panel_is_reached_whole() {
  await openKorvel();
  await reachable('the executables panel');
}

async function test_an_executables_configuration_keeps_each_row_on_one_line() {
  await openKorvel();
  await realClick('#executableActions button[title="Edit parameters"]');
  await waitFor(`${EDITOR} .row[id^="param-"]`, 'the rows of the executable configuration');
  await steadyBox(EDITOR);
  await assertRowsAtBothSizes('the executable configuration');
  await reachable('the executable configuration');
}
