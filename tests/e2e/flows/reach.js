// A person with a real mouse at the window's own size and maximised: every control of the main
// screens can be reached, and the clicks, right clicks and drags that go wrong for a real pointer
// only (a control under another, a menu past the window's edge, a drag without data) work.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

async function ready() {
  await waitFor(() => storesReady, 'stores-ready');
  await waitFor('#sections .project-list', 'the project list');
  if (find('#popupImg')) {
    step('press Escape');
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    await waitForGone('#myDialog');
  }
}

const rowNames = () => [...document.querySelectorAll('#sections .project-list')].map((row) => row.textContent.trim());

async function adminMode() {
  await realClick('#admin');
  await waitFor('#save', 'the admin buttons');
}

async function chooseView(name) {
  step(`choose the view ${name}`);
  const select = find('#viewSelect');
  select.value = name;
  select.dispatchEvent(new Event('change', { bubbles: true }));
  await nextFrame();
}

// Each text of a tab's title stands on one line, and the tabs on one row.
function tabsOnOneRow() {
  const tabs = [...document.querySelectorAll('[role=tab]')];
  const tops = new Set(tabs.map((tab) => Math.round(tab.getBoundingClientRect().top)));
  const lines = tabs.map((tab) => {
    const range = document.createRange();
    range.selectNodeContents(
      [...tab.childNodes].find((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim()),
    );
    return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
  });
  return { rows: tops.size, lines };
}

async function test_the_main_screens_can_be_reached_by_a_person() {
  await ready();
  await reachable('the main page');
  await adminMode();
  await reachable('admin mode');
  await chooseView('Par agence');
  await reachable('a custom view in admin mode');
  const field = find('#search_input').getBoundingClientRect().width;
  assert(field >= 60, `the search field keeps a usable width: ${field} px`);
}

async function test_the_tabs_stay_on_one_row_with_a_project_selected() {
  await ready();
  await realClick('text=Nord');
  await realClick(await waitFor('#sections button.proj'));
  await waitFor('.details', 'the details');
  assertEqual(tabsOnOneRow(), { rows: 1, lines: [1, 1] }, 'the tabs at 800×600');
  const selected = find('#sections button.proj.selected');
  assert(
    getComputedStyle(selected).backgroundColor !==
      getComputedStyle(find('#sections button.proj:not(.selected)')).backgroundColor,
    'the selected row stands out',
  );
  const name = selected.querySelector('.projectName');
  assertEqual(name.title, name.textContent, 'the whole name in the title');
  assertEqual(getComputedStyle(name).textOverflow, 'ellipsis', 'a long name ends in an ellipsis');
  const depth = (text) => find(`text=${text}`).getBoundingClientRect().left;
  assert(depth('Ouvrages') > depth('Nord'), 'a sub-category stands right of its parent');
}

async function test_the_list_background_takes_a_real_right_click_and_its_menu_stays_inside_the_window() {
  await ready();
  await adminMode();
  const sections = find('#sections');
  await realRightClick(sections, { at: [0.5, 0.97] });
  const menu = await waitFor('#contextMenu', 'the menu of the list');
  assertEqual(menu.querySelectorAll('.contextMenuItem').length, 3, 'add, create and add a category; no rename');
  const box = menu.getBoundingClientRect();
  assert(
    box.bottom <= window.innerHeight && box.right <= window.innerWidth,
    `the menu inside the window: ${JSON.stringify(box)}`,
  );
  await reachable('the menu of the list', async () => {
    await realRightClick('#sections', { at: [0.5, 0.97] });
    await waitFor('#contextMenu', 'the menu of the list');
  });
}

async function test_a_real_drag_adds_an_attribute_to_a_new_view() {
  await ready();
  await adminMode();
  await realClick('#viewGlobal button');
  await waitFor('#myDialog #vracAttr');
  const first = await waitFor('#vracAttr .attribute');
  const name = first.id;
  await realDrag(first, '#view', { at: [0.5, 0.8] });
  await waitFor(() => find(`#view [id="${name}"]`), `${name} in the view's list`);
  await realDrag(`#view [id="${name}"]`, '#vracAttr', { at: [0.5, 0.8] });
  await waitFor(() => find(`#vracAttr [id="${name}"]`), `${name} back in the available list`);
}

async function test_a_real_drag_moves_a_project_to_another_category() {
  await ready();
  await adminMode();
  // Every category open: one passed over opens after a moment and would move the rows below it.
  await realClick('#expandButton');
  await waitFor(() => rowNames().includes('▼ Sud') && rowNames().includes('▼ Ouvrages'), 'every category open');
  await realDrag('text=Site Estuaire', 'text=Nord');
  await waitFor(() => rowNames().indexOf('Site Estuaire') < rowNames().indexOf('▼ Sud'), 'the project under Nord');
}

async function test_the_view_editor_can_be_reached_by_a_person() {
  await ready();
  await adminMode();
  await realClick('#viewGlobal button');
  await waitFor('#myDialog #vracAttr');
  await reachable('the view editor');
}
