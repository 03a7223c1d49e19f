// The main road of a user in the real window: browse the category tree, search, select a project,
// read its details and open it with a launch button; the stand-in executable records the start.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

const rowTexts = () =>
  [...document.querySelectorAll('#sections .project-list')].map((row) => row.textContent.replace(/\s+/g, ' ').trim());

async function ready() {
  await waitFor(() => storesReady, 'stores-ready');
  await waitFor('#sections', 'the project list');
  // Every project checked: no row still turns its rotor.
  await waitFor(() => rowTexts().length > 0 && !find('#sections .rotor'), 'the checks');
}

// The launch button of the application whose label begins with `label`.
const launchButton = (label) =>
  [...document.querySelectorAll('.details #globalButton')].find((button) =>
    button.textContent.trim().startsWith(label),
  );

// The starts the stand-in recorded so far.
async function starts() {
  try {
    const log = await window.__NEX__.core.invoke('read_file', { filePath: fixture.log });
    return log
      .split('\n')
      .filter(Boolean)
      .map((line) => JSON.parse(line));
  } catch {
    return [];
  }
}

// Empties a field as a user's select-all and delete does: one input event.
async function erase(target) {
  const field = await waitFor(target);
  step(`erase ${target}`);
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '');
  field.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward', bubbles: true }));
}

async function selectInTree(...path) {
  for (const name of path.slice(0, -1)) {
    if (!rowTexts().includes(`▼ ${name}`)) await click(`text=${name}`);
    await waitFor(() => rowTexts().includes(`▼ ${name}`), `${name} open`);
  }
  await click(`text=${path.at(-1)}`);
  await waitFor(() => find('.details h3')?.textContent === path.at(-1), `the details of ${path.at(-1)}`);
}

async function test_a_user_browses_searches_selects_and_opens_a_project() {
  await ready();
  assertEqual(rowTexts(), [`${fixture.markup}`, '▶ Nord', '▶ Sud'], 'the closed tree');
  await reachable('the main page of a user');
  await click('text=Nord');
  await click(await waitFor('text=Ouvrages'));
  await waitFor(() => rowTexts().includes('Tunnel de Ranc'), 'the nested project');
  assertEqual(
    rowTexts(),
    [fixture.markup, '▼ Nord', '▼ Ouvrages', 'Tunnel de Ranc', 'Pont de Lisle', '▶ Sud'],
    'the open tree',
  );

  await type('#search_input', 'delta');
  await waitFor(() => rowTexts().length === 2, 'the search result');
  assertEqual(rowTexts(), ['▶ Sud', 'Site Delta'], 'the rows of the search');
  assertEqual(find('#sections .projectName b')?.textContent, 'Delta', 'the term in bold');
  await reachable('the rows of a search');
  await erase('#search_input');
  await waitFor(() => rowTexts().length === 6, 'the tree back');

  await selectInTree('Nord', 'Ouvrages', 'Tunnel de Ranc');
  for (const fold of document.querySelectorAll('.details .fold')) await click(fold);
  const values = [...document.querySelectorAll('.details dd')].map((dd) => dd.textContent.trim());
  assertEqual(values[1], 'Nord/Ouvrages', 'the category in the details');
  const lastOpening = () => find('.details dd:nth-of-type(4)').textContent.trim();
  const never = lastOpening();
  assert(find('.details .attribute')?.textContent.replace(/\s+/g, '') === 'agence:Nord', 'the attribute agence');
  await reachable('the details of a project, folds open');

  await click('[role=tab] img[src="icons/recent.png"]');
  await waitFor(() => find('#recentProjectList .projectName')?.textContent === 'Pont de Lisle', 'the recent list');
  await reachable('the recent list');
  const korvel = await waitFor(() => launchButton('Korvel (4.2.1)'), 'the Korvel launch button');
  await click(korvel);
  const [start] = await waitFor(async () => (await starts()).length && starts(), 'the stand-in to start');
  assertEqual(start.exe, fixture.korvel, 'the executable started');
  assertEqual(start.args.slice(0, 2), ['-p', fixture.folders.tunnel], 'the project argument');
  await waitFor(
    () => find('#recentProjectList .projectName')?.textContent === 'Tunnel de Ranc',
    'the opened project on top',
  );
  const recent = [...document.querySelectorAll('#recentProjectList .projectName')].map((name) => name.textContent);
  assertEqual(recent, ['Tunnel de Ranc', 'Pont de Lisle'], 'the recent list newest first');
  assert(lastOpening() !== never, `the last opening shown: ${lastOpening()}`);
}

async function test_a_network_executable_shows_the_progress_of_its_copy() {
  await ready();
  await selectInTree('Nord', 'Pont de Lisle');
  const farnex = await waitFor(() => launchButton('Farnex (1.4.2)'), 'the Farnex launch button');
  const bar = farnex.querySelector('#progress-bar');
  const seen = { widths: new Set(), disabled: false };
  const observer = new MutationObserver(() => {
    seen.widths.add(parseFloat(bar.style.width) || 0);
    seen.disabled ||= farnex.disabled;
  });
  observer.observe(farnex, { attributes: true, subtree: true, attributeFilter: ['style', 'disabled'] });
  await click(farnex);
  const [start] = await waitFor(async () => (await starts()).length && starts(), 'the stand-in to start', 20000);
  observer.disconnect();
  assert(start.exe.startsWith(fixture.cache), `started from the local cache: ${start.exe}`);
  assertEqual(start.args.slice(0, 2), ['-p', fixture.folders.bridge], 'the project argument');
  const between = [...seen.widths].filter((width) => width > 0 && width < 100);
  assert(between.length > 0, `the bar showed the copy: ${[...seen.widths]}`);
  assert(seen.disabled, 'the button was disabled during the copy');
  await waitFor(() => !farnex.disabled && bar.style.width === '0%', 'the button enabled again, the bar empty');
}

async function test_markup_in_a_project_name_is_shown_as_text() {
  await ready();
  const row = await waitFor(() =>
    [...document.querySelectorAll('#sections .projectName')].find((n) => n.textContent === fixture.markup),
  );
  assertEqual(row.children.length, 0, 'no element made from the name');
  await click(row);
  await waitFor(() => find('.details h3')?.textContent === fixture.markup, 'the details heading');
  assertEqual(find('.details h3').children.length, 0, 'the heading holds text alone');
  await reachable('the details of a project named with markup');
  await type('#search_input', '<b>');
  await waitFor(() => rowTexts().length === 1, 'the search on markup');
  assertEqual(
    [...document.querySelectorAll('#sections .projectName b')].map((b) => b.textContent),
    ['<b>'],
    'the term as text',
  );
  assert(document.title !== '1', 'no script ran from the name');
}
