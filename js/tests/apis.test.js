import { afterEach, expect, test, vi } from 'vitest';
import { getAPI } from '../src/utils/apis.js';
import * as double from './support/shellDouble.js';

afterEach(() => {
  delete window.__NEX__;
  vi.unstubAllEnvs();
});

test('inside the shell the module comes from the page-interface object', async () => {
  const core = { invoke: vi.fn() };
  window.__NEX__ = { core };
  expect(await getAPI('core')).toBe(core);
});

test('outside the shell the shell double stands in', async () => {
  expect(await getAPI('event')).toBe(double.event);
});

test('a module that cannot be had is an empty object, with an error naming it', async () => {
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  window.__NEX__ = {};
  expect(await getAPI('dialog')).toEqual({});
  expect(error.mock.calls[0][0]).toContain('"dialog"');
});

test('outside the shell a product page has no stand-in: an empty object, with an error naming it', async () => {
  vi.stubEnv('MODE', 'production');
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(await getAPI('core')).toEqual({});
  expect(error.mock.calls[0]).toEqual([
    'Page interface module "core" could not be loaded:',
    Error('not inside the window shell'),
  ]);
});
