// The shared components and helpers of the pages.
import { fireEvent, render, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { tick } from 'svelte';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import IconButton from '../src/Components/buttons/IconButton.svelte';
import AddFolderButton from '../src/Components/buttons/AddFolderButton.svelte';
import ValidToggleButton from '../src/Components/buttons/ValidToggleButton.svelte';
import { clickOutside } from '../src/Components/clickOutside.js';
import DiskpathLink from '../src/Components/DiskpathLink.svelte';
import { isEmptyValue } from '../src/Components/isEmptyValue.js';
import Modal from '../src/Components/modal.svelte';
import Tabs from '../src/Components/Tabs.svelte';
import { adminModeActivated } from '../src/admin.js';
import { closeModal, modalComponent, modalProps, openModal } from '../src/stores/modal.store.js';
import { deferredComponent } from '../src/utils/deferred.js';
import { notifications } from '../src/utils/notifications.js';
import { loadLocale } from '../src/utils/translation/i18n.js';
import Probe, { lives } from './fixtures/Probe.svelte';
import { connect, quietConsole } from './support/index.js';

const settled = () => new Promise((resolve) => setTimeout(resolve));

let calls;
let existing;

beforeEach(async () => {
  existing = [];
  calls = await connect({
    get_locale: 'en',
    resolve_relative_path: ({ path }) => path.replace('<PROJECTS>', '/pkg/PROJETS'),
    check_path_exist: ({ filePath }) => existing.includes(filePath),
  });
  await loadLocale();
  quietConsole();
  lives.length = 0;
  closeModal();
  adminModeActivated.set(false);
  get(notifications).forEach(({ id }) => notifications.remove(id));
});

afterEach(() => closeModal());

const press = (key) => window.dispatchEvent(new KeyboardEvent('keydown', { key }));

test('Escape closes the dialog, and with none open changes nothing', async () => {
  render(Modal);
  press('Escape');
  openModal(Probe, { label: 'one' });
  await tick();
  expect(screen.getByText('one')).toBeTruthy();
  press('Escape');
  await tick();
  expect(get(modalComponent)).toBe(null);
  expect(document.querySelector('#contener')).toBe(null);
});

test.each([
  ['the backdrop', () => document.querySelector('#contener'), true],
  ['the dialog', () => document.querySelector('#myDialog'), false],
  ['the shown component', () => screen.getByText('one'), false],
  ['the close button', () => screen.getByTitle('Close'), true],
])('a click on %s closes the dialog: %s', async (_, target, closes) => {
  render(Modal);
  openModal(Probe, { label: 'one' });
  await tick();
  await fireEvent.click(target());
  expect(get(modalComponent) === null).toBe(closes);
});

test('new properties reach the living component; a new component replaces it', async () => {
  render(Modal);
  openModal(Probe, { label: 'one' });
  await tick();
  openModal(Probe, { label: 'two' });
  await tick();
  expect(screen.getByText('two')).toBeTruthy();
  expect(lives).toEqual(['created one']);
  openModal(Tabs, { items: [{ label: 'home', value: 1, icon: 'i.png', component: Probe }] });
  await tick();
  expect(lives).toEqual(['created one', 'destroyed two', 'created ']);
});

// A dialog loaded when first opened, whose load answers when the test says.
function slowDialog() {
  let arrive;
  const arrived = new Promise((resolve) => {
    arrive = () => resolve({ default: Probe });
  });
  return { dialog: deferredComponent('Slow', () => arrived), arrive };
}

test.each([
  ['is shown once loaded', () => {}, [Probe, { label: 'slow' }]],
  ['opened, then replaced while loading, stays away', () => openModal(Tabs, { items: [] }), [Tabs, { items: [] }]],
  ['opened, then closed while loading, stays away', () => closeModal(), [null, null]],
])('a dialog loaded when first opened %s', async (_, meanwhile, shown) => {
  const { dialog, arrive } = slowDialog();
  openModal(dialog, { label: 'slow' });
  expect(get(modalComponent)).toBe(null);
  meanwhile();
  arrive();
  await dialog.load();
  await settled();
  expect([get(modalComponent), get(modalProps)]).toEqual(shown);
});

test('a dialog whose load fails is reported, nothing is shown, and the next opening loads it again', async () => {
  const importer = vi.fn().mockRejectedValueOnce(new Error('gone')).mockResolvedValue({ default: Probe });
  const dialog = deferredComponent('Flaky', importer);
  openModal(dialog);
  await settled();
  expect(get(modalComponent)).toBe(null);
  expect(get(notifications).map(({ type, message }) => `${type} ${message}`)).toEqual([
    'ERROR The part Flaky of the page could not be loaded: gone',
  ]);
  openModal(dialog);
  await settled();
  expect([get(modalComponent), importer.mock.calls.length]).toEqual([Probe, 2]);
});

test.each([
  [undefined, 'first'],
  [2, 'second'],
  ['2', 'second'],
  ['1', 'first'],
  [3, null],
])('tabs with the active value %j show %s', async (active, shown) => {
  const Second = Probe;
  const items = [
    { label: 'project.all', icon: 'list.png', value: 1, component: Probe },
    { label: 'project.mul.recent', icon: 'recent.png', value: 2, component: Second },
  ];
  const props = active === undefined ? { items } : { items, activeTabValue: active };
  render(Tabs, { props });
  const selected = screen.queryAllByRole('tab').filter((tab) => tab.getAttribute('aria-selected') === 'true');
  expect(selected.map((tab) => tab.textContent.trim())).toEqual(
    shown ? [shown === 'first' ? 'All projects' : 'Recent'] : [],
  );
  expect(document.querySelectorAll('.probe')).toHaveLength(shown ? 1 : 0);
});

test('a click on a tab shows its component and destroys the one before', async () => {
  render(Tabs, {
    props: { items: [1, 2].map((value) => ({ label: 'home', icon: 'i.png', value, component: Probe })) },
  });
  await fireEvent.click(screen.getAllByRole('tab')[1]);
  expect(lives).toEqual(['created ', 'destroyed ', 'created ']);
  expect(screen.getAllByRole('tab')[1].getAttribute('aria-selected')).toBe('true');
  // A tab's picture says its label's text, not the key.
  expect(screen.getAllByAltText('Home')).toHaveLength(2);
});

test('a path is shown as given until it is resolved, then as plain text outside admin mode', async () => {
  render(DiskpathLink, { props: { diskpath: '<PROJECTS>\\P1' } });
  expect(screen.getByText('<PROJECTS>\\P1')).toBeTruthy();
  expect(await screen.findByText('/pkg/PROJETS\\P1')).toBeTruthy();
  expect(screen.queryByRole('button')).toBe(null);
});

test.each([
  [true, ['open_explorer', { path: '<PROJECTS>\\P1' }], []],
  [false, undefined, ['WARN "<PROJECTS>\\P1" does not exist and can\'t be opened']],
])('in admin mode the path is a link; existing %s', async (exists, opened, toasts) => {
  if (exists) existing.push('<PROJECTS>\\P1');
  adminModeActivated.set(true);
  render(DiskpathLink, { props: { diskpath: '<PROJECTS>\\P1' } });
  await fireEvent.click(await screen.findByRole('button', { name: '/pkg/PROJETS\\P1' }));
  await settled();
  expect(calls.find(([cmd]) => cmd === 'open_explorer')).toEqual(opened);
  expect(get(notifications).map(({ type, message }) => `${type} ${message}`)).toEqual(toasts);
  expect(calls.some(([cmd, args]) => cmd === 'save_console_log' && args.msg.log_type === 'WARN')).toBe(!exists);
});

test('a path that cannot be resolved leaves the link empty', async () => {
  await connect({ resolve_relative_path: () => Promise.reject('no roots') });
  const { container } = render(DiskpathLink, { props: { diskpath: '<NOWHERE>\\x' } });
  await settled();
  expect(container.textContent.trim()).toBe('');
});

test.each([
  [NaN, true],
  [null, true],
  [undefined, true],
  ['', true],
  [[], true],
  [{}, true],
  [0, false],
  [false, false],
  ['a', false],
  [[0], false],
  [{ a: null }, false],
  [{ a: undefined }, false],
])('isEmptyValue(%j) is %s', (value, empty) => {
  expect(isEmptyValue(value)).toBe(empty);
});

test.each([
  [{ iconPath: 'a.png', iconAlt: 'A', text: 'Go' }, ['a.png'], 'Go'],
  [{ iconPath: ['a.png', 'b.png'], iconAlt: 'A' }, ['a.png', 'b.png'], ''],
  [{ iconAlt: 'Only text' }, [], 'Only text'],
])('an icon button with %j shows its pictures and text', (props, pictures, text) => {
  render(IconButton, { props });
  const button = screen.getByRole('button');
  expect([...button.querySelectorAll('img')].map((img) => img.getAttribute('src'))).toEqual(pictures);
  expect(button.textContent.trim()).toBe(text);
  expect(button.getAttribute('type')).toBe('button');
});

test.each([
  [vi.fn(), 1],
  ['not a function', 0],
])('a click calls the action only when it is a function', async (action, times) => {
  render(IconButton, { props: { actionOnClick: action, iconAlt: 'x' } });
  await fireEvent.click(screen.getByRole('button'));
  if (typeof action === 'function') expect(action).toHaveBeenCalledTimes(times);
});

test('the wrappers carry their pictures and translated texts', () => {
  render(AddFolderButton);
  render(ValidToggleButton, { props: { isOn: true, disabled: true } });
  const [folder, toggle] = screen.getAllByRole('button');
  expect([...folder.querySelectorAll('img')].map((img) => img.getAttribute('src'))).toEqual([
    '../icons/plus.png',
    '../icons/folder.png',
  ]);
  expect(folder.textContent.trim()).toBe('Folder');
  expect(toggle.querySelector('img').getAttribute('src')).toBe('../icons/valid.png');
  expect(toggle.disabled).toBe(true);
});

test.each([
  ['outside', false, 1],
  ['inside', false, 0],
  ['outside', true, 0],
])('a click %s (default prevented %s) is told %i time(s)', (where, prevented, times) => {
  const element = document.body.appendChild(document.createElement('div'));
  const inner = element.appendChild(document.createElement('span'));
  const other = document.body.appendChild(document.createElement('p'));
  // Only what runs before the document's capture can have prevented it: the window's.
  if (prevented) window.addEventListener('click', (event) => event.preventDefault(), { capture: true, once: true });
  const heard = vi.fn();
  element.addEventListener('click_outside', heard);
  const action = clickOutside(element);
  (where === 'inside' ? inner : other).click();
  action.destroy();
  other.click();
  expect(heard).toHaveBeenCalledTimes(times);
});
