import { get } from 'svelte/store';
import { beforeEach, expect, test } from 'vitest';
import { freshStores, settle } from '../stores/fresh.js';

let m;
let canConfirmView;
let confirmView;
beforeEach(async () => {
  m = await freshStores();
  ({ canConfirmView, confirmView } = await import('../../src/projects/viewConfirm.js'));
});

test.each([
  ['a name and an attribute', 'Sites', ['site'], true],
  ['an empty name', '', ['site'], false],
  ['an empty list', 'Sites', [], false],
  ["the built-in view's reserved name", 'default_viewname', ['site'], false],
])('confirming with %s: %s', (_, name, chosen, expected) => {
  expect(canConfirmView(name, chosen)).toBe(expected);
});

test('renaming a view replaces it, shows the new one, and the start-up view becomes the built-in one', async () => {
  m.projects.loadViews({ Sites: ['site', 'floor'] });
  m.projects.setDefaultView('Sites');
  await settle();
  expect(confirmView('Sites', 'Places', ['floor', 'site'])).toBe(true);
  await settle();
  expect(get(m.projects.views)).toEqual({ default_viewname: [], Places: ['floor', 'site'] });
  expect(get(m.projects.currentView)).toBe('Places');
  expect(get(m.projects.defaultView)).toBe('default_viewname');
});

test('the reserved name changes nothing', async () => {
  m.projects.loadViews({ Sites: ['site'] });
  await settle();
  expect(confirmView('Sites', 'default_viewname', ['site'])).toBe(false);
  expect(get(m.projects.views)).toEqual({ default_viewname: [], Sites: ['site'] });
  expect(get(m.projects.currentView)).toBe('default_viewname');
});
