// The picture selector and its copy dialog.
const functions = () => ({ importFunction: vi.fn(), prepareDataFunction: vi.fn(), removeFunction: vi.fn() });
import { fireEvent } from '@testing-library/svelte';
import { expect, test, vi } from 'vitest';
import ImageAdditorModal from '../../src/settings/images/ImageAdditorModal.svelte';
import ImageSelector from '../../src/settings/images/ImageSelector.svelte';
import { openModal } from '../../src/stores/modal.store.js';
import { renderPanel, settle, shownModal, toasts } from './panels.js';

const PICTURE = '/home/lea/plan.png';

test('a chosen file opens the copy dialog for the root of the picture kind; a cancelled choice opens nothing', async () => {
  const importFunction = vi.fn();
  const prepareDataFunction = vi.fn();
  let answer = null;
  const asked = [];
  const props = { imageType: 'layers', importFunction, prepareDataFunction, removeFunction: vi.fn() };
  const { container } = await renderPanel(ImageSelector, {
    admin: true,
    props,
    answers: { 'dialog.open': ({ options }) => asked.push(options) && answer },
  });
  expect(container.querySelector('#bgButton').title).toBe('Add a background image');
  await fireEvent.click(container.querySelector('#bgButton'));
  await settle();
  expect(shownModal().component).toBeNull();
  answer = PICTURE;
  await fireEvent.click(container.querySelector('#bgButton'));
  await settle();
  expect(asked[0]).toEqual({
    directory: false,
    filters: [{ name: 'Pictures', extensions: ['jpg', 'png'] }],
    multiple: false,
  });
  expect(shownModal()).toEqual({
    component: ImageAdditorModal,
    props: { imageCandidatePath: PICTURE, rootFolderName: 'LAYERS', importFunction, prepareDataFunction },
  });
});

test('the trash button removes the picture without choosing a new one', async () => {
  const removeFunction = vi.fn();
  const { container } = await renderPanel(ImageSelector, {
    admin: true,
    props: { ...functions(), imageType: 'icons', image: '<ICONS>\\pin.png', removeFunction },
  });
  expect(container.querySelector('#trashButton').title).toBe('Remove the icon');
  await fireEvent.click(container.querySelector('#trashButton'));
  await settle();
  expect(removeFunction).toHaveBeenCalledTimes(1);
  expect(shownModal().component).toBeNull();
});

test('without a picture kind the selector shows nothing', async () => {
  const { container } = await renderPanel(ImageSelector, { admin: true, props: functions() });
  expect(container.innerHTML.replace(/<!--.*?-->/g, '')).toBe('');
});

// The dialog on `PICTURE`, copied by the native side as `copied` answers.
async function copyDialog({ copied = '/pkg/layers/plan (1).png', imported = true } = {}) {
  const importFunction = vi.fn(() => imported);
  const prepareDataFunction = vi.fn(async (path, width, height) => ({ path, width, height }));
  const props = { imageCandidatePath: PICTURE, rootFolderName: 'LAYERS', importFunction, prepareDataFunction };
  const page = await renderPanel(ImageAdditorModal, {
    props,
    stores: () => openModal(ImageAdditorModal, props),
    answers: { copy_image_into_root: copied, get_folder_root_path: '/pkg/layers' },
  });
  const picture = page.container.querySelector('#imageAdditorContent img');
  const confirm = page.getByText('Confirm');
  return { ...page, picture, confirm, importFunction, prepareDataFunction };
}

function load(picture, width, height) {
  Object.defineProperty(picture, 'naturalWidth', { value: width, configurable: true });
  Object.defineProperty(picture, 'naturalHeight', { value: height, configurable: true });
  return fireEvent.load(picture);
}

test('confirm waits for the picture to load; a file the page cannot show keeps it disabled', async () => {
  const { picture, confirm } = await copyDialog();
  expect(picture.src).toContain('plan.png');
  expect(confirm.disabled).toBe(true);
  await fireEvent.error(picture);
  expect(confirm.disabled).toBe(true);
  await load(picture, 0, 0);
  expect(confirm.disabled).toBe(true);
  await load(picture, 640, 480);
  expect(confirm.disabled).toBe(false);
});

test('confirm copies the picture into its root and stores the copy with its size', async () => {
  const { picture, confirm, calls, importFunction, prepareDataFunction } = await copyDialog();
  await load(picture, 640, 480);
  await fireEvent.click(confirm);
  await settle();
  expect(calls.filter(([cmd]) => cmd === 'copy_image_into_root')).toEqual([
    ['copy_image_into_root', { path: PICTURE, toRoot: 'LAYERS' }],
  ]);
  expect(prepareDataFunction).toHaveBeenCalledWith('/pkg/layers/plan (1).png', 640, 480);
  expect(importFunction).toHaveBeenCalledWith({ path: '/pkg/layers/plan (1).png', width: 640, height: 480 });
  expect(toasts()).toEqual([]);
  expect(shownModal().component).toBeNull();
});

test.each([
  [
    'a failed copy alerts and stores nothing',
    { copied: '' },
    ['ALERT Error in copy of /home/lea/plan.png to /pkg/layers'],
    false,
  ],
  ['a refused record is an error', { imported: false }, ['ERROR Error when we try add a new image into LAYERS'], true],
])('%s', async (_, answers, shown, stored) => {
  const { picture, confirm, calls, importFunction } = await copyDialog(answers);
  await load(picture, 10, 10);
  await fireEvent.click(confirm);
  await settle();
  expect(toasts()).toEqual(shown);
  expect(importFunction).toHaveBeenCalledTimes(stored ? 1 : 0);
  const logged = calls.filter(([cmd]) => cmd === 'save_console_log').map(([, { msg }]) => msg.log_type);
  expect(logged).toEqual(stored ? ['ERROR'] : []);
  expect(shownModal().component).toBeNull();
});

test('a dialog the stored picture opens stays open', async () => {
  const popupDialog = () => {};
  const { picture, confirm, importFunction } = await copyDialog();
  importFunction.mockImplementation(() => openModal(popupDialog, { popup: {} }) ?? true);
  await load(picture, 10, 10);
  await fireEvent.click(confirm);
  await settle();
  expect(importFunction).toHaveBeenCalledTimes(1);
  expect(shownModal().component).toBe(popupDialog);
});
