// An attribute named __proto__ is an attribute like any other: the custom view by it files the
// project that has it under its value and leaves the one without it at the top, in no category
// made of the prototype's text.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

async function test_a_view_by_an_attribute_named_proto_files_only_the_project_that_has_it() {
  await waitFor(() => storesReady, 'stores-ready');
  await waitFor('text=Nord', 'the category of the project that has the attribute');
  await waitFor('text=Gare', 'the project without it, at the top of the view');
  assert(!find('text={}'), 'no category named after the prototype');
  await realClick('text=Nord');
  await waitFor('text=Quai', 'the project filed under its value');
}
