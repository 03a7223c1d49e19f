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
