// Renders a page component after the pages' own load sequence, on the shell double.
import { render } from '@testing-library/svelte';
import { loadPage } from '../../src/load.js';
import { PACKAGE } from './builders.js';
import { connect } from './connect.js';

// The native answers of the load: the test package, not in kiosk mode, no development flag.
const LOAD_ANSWERS = {
  get_nex_file: ({ file }) => ({ config: PACKAGE.configPath, data: PACKAGE.dataPath })[file] ?? null,
  get_version: '2.4.0',
  get_exec_path: PACKAGE.execPath,
  is_kiosk: false,
  is_dev: false,
  get_username: 'user',
};

// `answers` as for `connect`, over the load's; `locale` the system's language; `admin` whether
// the native check finds the user among the administrators; `platform` as for `connect`;
// `stores` sets the test's stores once the load has set the config stores, before the component
// is made. Gives testing-library's result and the commands sent once the load has ended.
export async function renderPage(
  Component,
  { answers = {}, locale = 'en', admin = false, props = {}, platform = {}, stores } = {},
) {
  const calls = await connect({ ...LOAD_ANSWERS, get_locale: locale, check_admin: admin, ...answers }, platform);
  await loadPage();
  stores?.();
  calls.length = 0;
  return { ...render(Component, { props }), calls };
}
