// A tree longer than the window in the real window: the list scrolls inside its box, and a row
// scrolled to is drawn where the user can click it.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

async function test_the_last_row_of_a_long_tree_scrolls_into_view_and_takes_a_click() {
  await waitFor(() => storesReady, 'stores-ready');
  await click(await waitFor('text=Lot'));
  const list = find('#sections');
  await waitFor(() => list.scrollHeight > list.clientHeight, 'the list higher than its box');
  assert(list.getBoundingClientRect().bottom <= window.innerHeight, 'the box ends inside the window');
  assert(!find(`text=${fixture.last}`), 'the last row, far below, is not drawn yet');

  // Scrolled to its end, as the wheel or the scroll bar does; the rows there are drawn.
  list.scrollTop = list.scrollHeight;
  const name = await waitFor(`text=${fixture.last}`);
  await nextFrame();
  const box = name.getBoundingClientRect();
  assert(
    box.height > 0 && box.top >= list.getBoundingClientRect().top && box.bottom <= list.getBoundingClientRect().bottom,
    'the row inside the box',
  );
  const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
  assert(hit?.closest('button.proj')?.contains(name), 'the row is drawn where it lies');
  hit.click();
  await waitFor('.details', 'the details of the clicked row');
}

// The list's scroll bar lies beside the header's last button, not over it: a real click at the
// button's right edge takes, and the wheel scrolls the rows.
async function test_the_expand_button_of_a_long_tree_takes_a_real_click_at_its_edge_and_the_wheel_scrolls() {
  await waitFor(() => storesReady, 'stores-ready');
  await realClick(await waitFor('text=Lot'));
  await waitFor(`text=${fixture.last}`);
  const list = find('#projectList');
  await reachable('a long tree');
  await realWheel('#sections', 3);
  await waitFor(() => list.scrollTop > 0, 'the rows scrolled by the wheel');
  await realClick('#expandButton', { at: [0.9, 0.5] });
  await waitForGone(`text=${fixture.last}`);
}
