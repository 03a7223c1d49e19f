import { fireEvent, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import { expect, test } from 'vitest';
import { settle } from '../stores/fresh.js';
import { renderFresh } from './freshRender.js';

// The selector with the built-in view and the custom view Sites.
async function renderViews({ admin = false, answer = false } = {}) {
  const rendered = await renderFresh('ViewField', { admin, answers: { 'dialog.ask': answer } });
  rendered.projects.loadViews({ Sites: ['site'] });
  await settle();
  return rendered;
}

const adminButtons = (container) => [...container.querySelectorAll('#viewGlobal button img')].map((img) => img.alt);
const removeButton = (container) => container.querySelector('#viewGlobal img[alt="Remove"]')?.closest('button');

test('the selector lists the views, the built-in one by its text, and choosing one shows it, named whole in its title', async () => {
  const { container, projects } = await renderViews();
  const select = container.querySelector('#viewSelect');
  expect([...select.options].map((option) => option.textContent)).toEqual(['System view', 'Sites']);
  expect(select.title).toBe('System view');
  await fireEvent.change(select, { target: { value: 'Sites' } });
  expect(get(projects.currentView)).toBe('Sites');
  expect(select.title).toBe('Sites');
  projects.currentView.set('default_viewname');
  await settle();
  expect(select.value).toBe('default_viewname');
  expect(select.title).toBe('System view');
});

test.each([
  ['a user', { admin: false }, 'Sites', []],
  ['an admin in the built-in view', { admin: true }, 'default_viewname', ['Add']],
  ['an admin in a custom view', { admin: true }, 'Sites', ['Edit', 'Remove', 'Add']],
])('the view buttons of %s', async (_, setup, view, buttons) => {
  const { container, projects } = await renderViews(setup);
  projects.currentView.set(view);
  await settle();
  expect(adminButtons(container)).toEqual(buttons);
});

test.each([
  ['yes removes the view and shows its neighbour', true, ['default_viewname'], 'default_viewname'],
  ['no keeps it', false, ['default_viewname', 'Sites'], 'Sites'],
])('removing a view: %s', async (_, answer, left, shown) => {
  const { container, projects } = await renderViews({ admin: true, answer });
  projects.currentView.set('Sites');
  await settle();
  await fireEvent.click(removeButton(container));
  await settle();
  expect(Object.keys(get(projects.views))).toEqual(left);
  expect(get(projects.currentView)).toBe(shown);
  expect(screen.getByRole('combobox').value).toBe(shown);
});
