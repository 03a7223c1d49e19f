// An administrator arranges the project tree in the real window: a sub-category from the context
// menu, an edited project, a project folder added, then Save; data.json holds every change.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

async function rightClick(target) {
  const e = await element(target);
  step(`right-click ${describe(target)}`);
  mouse(e, 'contextmenu', { button: 2 });
}

async function openMenu(row) {
  await rightClick(row);
  await waitFor('#contextMenu', 'the context menu');
}

async function menuItem(row, label, { check = false } = {}) {
  await openMenu(row);
  if (check) await reachable(`the context menu of ${describe(row)}`, () => openMenu(row));
  await click(
    [...document.querySelectorAll('#contextMenu .contextMenuItem')].find((item) => item.textContent === label),
  );
}

async function choose(select, value) {
  const e = await element(select);
  step(`choose ${value} in ${describe(select)}`);
  e.value = value;
  e.dispatchEvent(new Event('change', { bubbles: true }));
}

const enabled = (selector) => () => {
  const button = find(selector);
  return button && !button.disabled && button;
};

async function test_an_administrator_adds_a_category_edits_and_adds_projects_then_saves() {
  await waitFor(() => storesReady, 'stores-ready');
  await click('#lang-switch');
  await waitFor('#lang-en', 'the language dialog');
  await reachable('the language dialog');
  await click('#lang-en');
  await waitForGone('#myDialog');
  await click('#admin');
  await reachable('the main page in admin mode');

  await menuItem('text=Nord', 'Add a category', { check: true });
  await waitFor('#myDialog #name');
  await reachable('the category dialog');
  assertEqual(find('#myDialog #path').value, 'Nord', 'the parent offered');
  await type('#myDialog #name', 'Ouvrages');
  await click('#addCategory');
  await waitForGone('#myDialog');
  await waitFor('text=Ouvrages', 'the new sub-category, its parent opened');

  await click('text=Pont');
  const edit = await waitFor('.details button[title="Edit the project"]', 'the edit button of the details');
  await reachable('the details of a project in admin mode');
  await click(edit);
  await waitFor('#myDialog #name');
  await reachable('the project editor');
  await type('#myDialog #name', 'Pont neuf');
  await choose('#myDialog #path select', 'Nord/Ouvrages');
  await type('#myDialog input[name=geographic]', '45.123456, 3.25');
  await click('#confirm');
  await waitForGone('#myDialog');

  await menuItem('text=Ouvrages', 'Add a project');
  await waitFor(() => find('#myDialog #name')?.value === 'Agence Nord - Quai', 'the name read from the project file');
  await reachable('the editor of an added project');
  assertEqual(find('#myDialog #path select').value, 'Nord/Ouvrages', 'the category of the place');
  await click('#confirm');
  await waitForGone('#myDialog');

  await click(await waitFor(enabled('#save'), 'Save, enabled by the changes'));
  await waitFor(() => find('#save').disabled, 'Save disabled once saved');
  const data = JSON.parse(await invoke('read_file', { filePath: fixture.data }));
  const saved = Object.fromEntries(
    data.projects.map(({ name, diskpath, path, positions }) => [name, { diskpath, path, positions }]),
  );
  assertEqual(
    saved['Pont neuf'],
    {
      diskpath: fixture.stored.pont,
      path: 'Nord/Ouvrages',
      positions: [{ type: 'geographic', coordinates: [45.12346, 3.25] }],
    },
    'the edited project',
  );
  assertEqual(saved['Agence Nord - Quai']?.path, 'Nord/Ouvrages', 'the added project in its category');
  assertEqual(saved['Agence Nord - Quai']?.diskpath, fixture.stored.quai, 'the added folder in stored form');
  assertEqual(data.projects.length, 3, 'the number of projects');
  assertEqual([...data.categories].sort(), ['Nord/Ouvrages', 'Sud'], 'the saved categories (leaves)');
}
