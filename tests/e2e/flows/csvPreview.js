// The preview of a CSV file of sixty projects, at the window's own size: the dialog fits in the
// window whole, the wheel scrolls the list of names, and a real click on Confirm imports them.
async function test_the_preview_of_many_rows_fits_and_takes_real_pointer_events() {
  await click('#admin');
  await click('#settings');
  const panel = () =>
    [...document.querySelectorAll('#panelButtons button')].find((e) =>
      e.textContent.trim().startsWith('Import/Export'),
    );
  await click(await waitFor(panel, 'the panel button Import/Export'));
  await realClick(await waitFor('#importCSV', 'the import button'));
  const list = await waitFor('#projectlist', 'the CSV preview', 20000);
  await reachable('the CSV preview of sixty projects');
  const dialog = find('#myDialog');
  assert(
    dialog.scrollHeight <= dialog.clientHeight,
    `the dialog scrolls: ${dialog.scrollHeight} in ${dialog.clientHeight}`,
  );
  await realWheel(list, 3);
  await waitFor(() => list.scrollTop > 0, 'the list scrolled by the wheel');
  await realClick('#confirm');
  await waitForGone('#myDialog');
  // The settings stay shown: the import is seen in the Save button, which it makes active.
  await waitFor(() => find('#save')?.disabled === false, 'the Save button active');
}
