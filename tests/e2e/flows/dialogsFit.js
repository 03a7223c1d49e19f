// The project editor at the window's own size: taller than the window, it scrolls inside it, so
// the wheel and Tab bring its end buttons into view.
const EDITOR = '#myDialog';

async function asAdministrator() {
  await click('#lang-switch');
  await click('#lang-en');
  await waitForGone(EDITOR);
  await click('#admin');
  await waitFor('#admin.activated');
  await realClick('text=Nord');
}

function assertUnderPointer(target, what) {
  const box = target.getBoundingClientRect();
  const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
  assert(hit === target || target.contains(hit), `${what} is under the pointer, not ${hit?.outerHTML.slice(0, 80)}`);
}

async function openEditor() {
  await asAdministrator();
  await realClick('text=Pont');
  await realClick(await waitFor('.details button[title="Edit the project"]', 'the edit button'));
  const confirm = await waitFor(`${EDITOR} #confirm`, 'the editor');
  await steadyBox(EDITOR); // once it has slid in
  return confirm;
}

async function test_the_editor_is_reached_whole_at_both_sizes() {
  await openEditor();
  await reachable('the project editor');
}

async function test_the_wheel_brings_the_end_buttons_into_view() {
  const confirm = await openEditor();
  assert(confirm.getBoundingClientRect().bottom > window.innerHeight, 'Confirm starts below the window');
  await realWheel(EDITOR, 20);
  await waitFor(() => confirm.getBoundingClientRect().bottom <= window.innerHeight, 'Confirm inside the window');
  assertUnderPointer(confirm, 'Confirm');
}

async function test_tab_brings_the_end_buttons_into_view() {
  const confirm = await openEditor();
  await realClick(`${EDITOR} #name`);
  for (let presses = 0; document.activeElement !== confirm && presses < 30; presses++) await realKey('Tab');
  assertEqual(document.activeElement?.id, 'confirm', 'the element Tab reached');
  await waitFor(() => confirm.getBoundingClientRect().bottom <= window.innerHeight, 'Confirm inside the window');
  assertUnderPointer(confirm, 'Confirm');
}

async function test_the_creator_is_reached_whole_with_its_create_button() {
  await asAdministrator();
  await realRightClick('text=Pont');
  await realClick(await waitFor('text=New project', 'the create item'));
  await waitFor(`${EDITOR} #globalButton`, 'the creator', 60000);
  await steadyBox(EDITOR);
  await reachable('the project creator');
}
