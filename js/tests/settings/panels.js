// Renders a settings panel after the pages' load, on stores set back to a new page's state.
import { get } from 'svelte/store';
import { afterEach } from 'vitest';
import { cleanup } from '@testing-library/svelte';
import { adminModeActivated, admins, isAdmin } from '../../src/admin.js';
import { applications, defaultApps, executables } from '../../src/stores/applications.store.js';
import { mapLayers } from '../../src/stores/layers.store.js';
import { mapParam } from '../../src/stores/mapParam.store.js';
import { layersOptions, mapDisplayed } from '../../src/stores/mapType.store.js';
import { closeModal, modalComponent, modalProps } from '../../src/stores/modal.store.js';
import { popup } from '../../src/stores/popup.store.js';
import { notifications } from '../../src/utils/notifications.js';
import { quietConsole, renderPage } from '../support/index.js';

afterEach(() => cleanup());

export const settle = async (rounds = 8) => {
  for (let i = 0; i < rounds; i++) await new Promise((resolve) => setTimeout(resolve));
};

function newPageStores() {
  adminModeActivated.set(false);
  isAdmin.set(false);
  admins.set([]);
  applications.set(defaultApps());
  executables.set([]);
  mapParam.set({ displayMapOnly: false, controlMap: true, projectsQuickLaunch: false, defaultAppForQuickLaunch: '' });
  layersOptions.set({ defaultLayer: 'geographic', projectsIcon: '', clusterSize: { geographic: 80, image: 80 } });
  mapDisplayed.set('geographic');
  mapLayers.set([]);
  popup.set({});
  closeModal();
  get(notifications).forEach(({ id }) => notifications.remove(id));
}

// `Component` with `props`; `admin` turns admin mode on, `listed` makes the user an administrator;
// `stores()` fills the stores before the render. Paths resolve to themselves and exist.
export async function renderPanel(Component, { admin = false, listed = false, answers = {}, props = {}, stores } = {}) {
  const console = quietConsole();
  const page = await renderPage(Component, {
    answers: { resolve_relative_path: ({ path }) => path, check_path_exist: true, ...answers },
    props,
    stores: () => {
      newPageStores();
      isAdmin.set(listed);
      adminModeActivated.set(admin);
      stores?.();
    },
  });
  await settle();
  return { ...page, console };
}

// The dialog the modal host would show: its component and properties.
export const shownModal = () => ({ component: get(modalComponent), props: get(modalProps) });

export const toasts = () => get(notifications).map(({ message, type }) => `${type} ${message}`);

export const texts = (container, selector) =>
  [...container.querySelectorAll(selector)].map((element) => element.textContent.replace(/\s+/g, ' ').trim());
