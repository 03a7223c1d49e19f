// The settings window: its panel list by admin mode, and a fresh panel per choice.
import { fireEvent, screen } from '@testing-library/svelte';
import { expect, test } from 'vitest';
import { adminModeActivated } from '../../src/admin.js';
import SettingsPanel from '../../src/settings/SettingsPanel.svelte';
import { executables } from '../../src/stores/applications.store.js';
import { executable } from '../support/index.js';
import { renderPanel, settle, texts } from './panels.js';

const USER_PANELS = ['Main', 'Executables', 'Map', 'Librairies and sharings', 'About'];
const ADMIN_PANELS = ['Main', 'Projects', 'Executables', 'Map', 'Librairies and sharings', 'Import/Export', 'About'];

const buttons = (container) => texts(container, '#panelButtons button');
const chosen = (container) => texts(container, '#panelButtons .selected');

test.each([
  ['a user', false, USER_PANELS],
  ['an administrator in admin mode', true, ADMIN_PANELS],
])('%s gets the panels in order, the main one chosen', async (_, admin, panels) => {
  const { container } = await renderPanel(SettingsPanel, { admin });
  expect(buttons(container)).toEqual([`${panels[0]} ▶`, ...panels.slice(1)]);
  expect(chosen(container)).toEqual(['Main ▶']);
  expect(container.querySelectorAll('#panelButtons .not-selected')).toHaveLength(panels.length - 1);
  expect(screen.getByText('User status')).toBeTruthy();
});

test('leaving admin mode on an admin-only panel brings back the main panel', async () => {
  const { container } = await renderPanel(SettingsPanel, { admin: true });
  await fireEvent.click(screen.getByText('Import/Export'));
  expect(chosen(container)).toEqual(['Import/Export ▶']);
  expect(screen.queryByText('User status')).toBeNull();
  adminModeActivated.set(false);
  await settle();
  expect(chosen(container)).toEqual(['Main ▶']);
  expect(buttons(container)).toEqual([`Main ▶`, ...USER_PANELS.slice(1)]);
  expect(screen.getByText('User status')).toBeTruthy();
});

test('a panel chosen again starts afresh', async () => {
  const { container } = await renderPanel(SettingsPanel, {
    stores: () => executables.set([executable({ available: true })]),
  });
  await fireEvent.click(screen.getByText('Executables'));
  await fireEvent.click(screen.getByText('Korvel'));
  expect(container.querySelector('#exec-list')).not.toBeNull();
  await fireEvent.click(screen.getByText('Map'));
  expect(container.querySelector('#exec-list')).toBeNull();
  await fireEvent.click(screen.getByText('Executables'));
  expect(screen.getByText('Korvel')).toBeTruthy();
  expect(container.querySelector('#exec-list')).toBeNull();
});
