import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { render } from '@testing-library/svelte';
import { get } from 'svelte/store';
import App from '../src/App.svelte';
import { fullScreen, init } from '../src/utils/system.js';
import { loadLocale } from '../src/utils/translation/i18n.js';
import { connect } from './support/index.js';

let calls;
let reload;

const settled = () => new Promise((resolve) => setTimeout(resolve));

beforeEach(async () => {
  calls = await connect({ get_locale: 'en', toggle_kiosk: () => !get(fullScreen) });
  await init();
  await loadLocale();
  reload = vi.fn();
  vi.stubGlobal('location', { reload });
  render(App);
  // The top component starts loading the shared files; only what the keys send counts below.
  await settled();
  calls.length = 0;
});

afterEach(() => {
  vi.unstubAllGlobals();
});

// True when the browser's own handling is left alone.
const press = (key) => window.dispatchEvent(new KeyboardEvent('keydown', { key, cancelable: true }));

test.each([
  [false, true],
  [true, false],
])('F11 with kiosk %s toggles kiosk mode and keeps %s', async (before, after) => {
  fullScreen.set(before);
  expect(press('F11')).toBe(false);
  await settled();
  expect(calls).toEqual([['toggle_kiosk', {}]]);
  expect(get(fullScreen)).toBe(after);
  expect(reload).not.toHaveBeenCalled();
});

test('F5 reloads the page instead of the browser', async () => {
  expect(press('F5')).toBe(false);
  expect(reload).toHaveBeenCalledOnce();
  expect(calls).toEqual([]);
});

test('other keys are left to the page', async () => {
  expect(press('F12')).toBe(true);
  await settled();
  expect(reload).not.toHaveBeenCalled();
  expect(calls).toEqual([]);
});
