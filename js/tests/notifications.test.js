import { afterEach, beforeEach, expect, test, vi } from 'vitest';

let notifications;
let shown;
let unsubscribe;

const watch = () => notifications.subscribe((list) => (shown = list));
const messages = () => shown.map(({ message }) => message);

beforeEach(async () => {
  vi.useFakeTimers();
  vi.resetModules();
  ({ notifications } = await import('../src/utils/notifications.js'));
  unsubscribe = watch();
});

afterEach(() => {
  unsubscribe();
  vi.useRealTimers();
});

function act(action) {
  const [verb, message] = action.split(' ');
  if (verb === 'send') notifications.send(message);
  else notifications.remove(shown.find((item) => item.message === message)?.id ?? '_gone');
}

// Each case: what happens at which millisecond, and which toasts are on screen at given times.
test.each([
  [
    'three toasts sent at once leave one after another',
    { 0: ['send a', 'send b', 'send c'] },
    { 2999: ['a', 'b', 'c'], 3000: ['b', 'c'], 5999: ['b', 'c'], 6000: ['c'], 8999: ['c'], 9000: [] },
  ],
  [
    'a toast sent at 2000 keeps the first for another 3000',
    { 0: ['send a'], 2000: ['send b'] },
    { 4999: ['a', 'b'], 5000: ['b'], 7999: ['b'], 8000: [] },
  ],
  [
    "closing the first starts the second one's full count",
    { 0: ['send a', 'send b'], 1000: ['close a'] },
    { 1000: ['b'], 3999: ['b'], 4000: [] },
  ],
  [
    'closing a toast that is already gone changes nothing',
    { 0: ['send a'], 2000: ['close gone'] },
    { 2999: ['a'], 3000: [] },
  ],
  [
    'closing a toast behind the first restarts the first',
    { 0: ['send a', 'send b'], 2000: ['close b'] },
    { 4999: ['a'], 5000: [] },
  ],
])('%s', (_, steps, expected) => {
  const times = [...new Set([...Object.keys(steps), ...Object.keys(expected)].map(Number))];
  times.sort((a, b) => a - b);
  let now = 0;
  for (const at of times) {
    vi.advanceTimersByTime(at - now);
    now = at;
    (steps[at] ?? []).forEach(act);
    if (at in expected) expect([at, messages()]).toEqual([at, expected[at]]);
  }
});

test('a toast has a new id, its level and the default life', () => {
  notifications.send('first');
  notifications.send('second', 'ERROR', 500);
  expect(shown).toEqual([
    { id: expect.stringMatching(/^_[0-9a-z]{1,9}$/), type: 'INFO', message: 'first', timeout: 3000 },
    { id: expect.stringMatching(/^_[0-9a-z]{1,9}$/), type: 'ERROR', message: 'second', timeout: 500 },
  ]);
  expect(shown[0].id).not.toBe(shown[1].id);
});

test('a drawn id that a waiting toast holds is drawn again', () => {
  // 0.5 and 0.25 are written "0.i" and "0.9" in base 36.
  vi.spyOn(Math, 'random').mockReturnValueOnce(0.5).mockReturnValueOnce(0.5).mockReturnValueOnce(0.25);
  notifications.send('first');
  notifications.send('second');
  expect(shown.map(({ id }) => id)).toEqual(['_i', '_9']);
});

test('without a subscriber no toast counts down', () => {
  unsubscribe();
  notifications.send('waiting');
  vi.advanceTimersByTime(10000);
  unsubscribe = watch();
  expect(messages()).toEqual(['waiting']);
});
