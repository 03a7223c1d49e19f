import { beforeAll, beforeEach, expect, test } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/svelte';
import { get } from 'svelte/store';
import Toast from '../src/Components/Toast.svelte';
import { listenBackendLog } from '../src/utils/console.js';
import { notifications } from '../src/utils/notifications.js';
import { loadLocale } from '../src/utils/translation/i18n.js';
import { connect, fireNativeEvent, quietConsole } from './support/index.js';

let calls;

beforeAll(async () => {
  calls = await connect({ get_locale: 'fr' });
  await loadLocale();
  await listenBackendLog();
});

beforeEach(() => {
  quietConsole();
  get(notifications).forEach(({ id }) => notifications.remove(id));
  calls.length = 0;
  render(Toast);
});

const logged = () => calls.filter(([cmd]) => cmd === 'save_console_log').map(([, args]) => args.msg);

// A native message becomes a toast of its level; only an ERROR is logged again by the page.
test.each([
  ['ERROR', 'rgb(226, 109, 105)', true],
  ['LOG', 'rgb(170, 170, 170)', false],
  ['WARN', 'rgb(240, 173, 78)', false],
  ['INFO', 'rgb(91, 192, 222)', false],
  ['DEBUG', 'rgb(170, 170, 170)', false],
  ['ALERT', 'rgb(170, 170, 170)', false],
])('a forwarded %s is shown in %s, logged by the page: %s', async (level, colour, relogged) => {
  fireNativeEvent('display_backend_log', { log_type: level, content: `native ${level}` });
  const toast = (await screen.findByText(`native ${level}`)).closest('.toast');
  expect(toast.style.background).toBe(colour);
  expect(logged()).toEqual(relogged ? [{ content: `native ${level}`, log_type: level }] : []);
});

test('the close button, named in the page language, removes its toast and only that one', async () => {
  notifications.send('first');
  notifications.send('second');
  const [firstClose] = await screen.findAllByRole('button', { name: 'Fermer' });
  await fireEvent.click(firstClose);
  expect(get(notifications).map(({ message }) => message)).toEqual(['second']);
});

test('two toasts have a close button each and share no element id', async () => {
  notifications.send('first');
  notifications.send('second');
  expect(await screen.findAllByRole('button', { name: 'Fermer' })).toHaveLength(2);
  const ids = [...document.querySelectorAll('[id]')].map(({ id }) => id);
  expect(ids.filter((id, at) => ids.indexOf(id) !== at)).toEqual([]);
});

test('a message that is not text is shown in its text form', async () => {
  notifications.send(new Error('disk full'), 'ERROR');
  expect(await screen.findByText('Error: disk full')).toBeTruthy();
});
