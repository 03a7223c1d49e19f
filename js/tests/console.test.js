import { beforeEach, expect, test } from 'vitest';
import { get } from 'svelte/store';
import { consoleOut, CONSOLE_TYPE } from '../src/utils/console.js';
import { notifications } from '../src/utils/notifications.js';
import { loadDevFlag } from '../src/utils/system.js';
import { connect, quietConsole } from './support/index.js';

const logged = (calls) => calls.filter(([cmd]) => cmd === 'save_console_log').map(([, args]) => args.msg);

let calls;
let browser;

async function start(isDev) {
  calls = await connect({ is_dev: isDev });
  await loadDevFlag();
  calls.length = 0;
}

beforeEach(() => {
  browser = quietConsole();
});

// Toasts added by the call under test (the queue keeps earlier ones: nobody watches, no timer).
function toastsOf(call) {
  const before = get(notifications).length;
  call();
  return get(notifications)
    .slice(before)
    .map(({ message, type, timeout }) => [message, type, timeout]);
}

// Where a message goes for each level with the development flag off and on, for (dump, display)
// false-false, false-true, true-false and true-true: L it is logged, T it is a toast, - neither.
const WHERE = [
  ['LOG', false, ['--', '-T', 'L-', 'LT']],
  ['ERR', false, ['L-', 'LT', 'L-', 'LT']],
  ['WRN', false, ['--', '-T', 'L-', 'LT']],
  ['INF', false, ['--', '-T', 'L-', 'LT']],
  ['DBG', false, ['--', '-T', 'L-', 'LT']],
  ['ALR', false, ['-T', '-T', '-T', '-T']],
  ['LOG', true, ['L-', 'LT', 'L-', 'LT']],
  ['ERR', true, ['L-', 'LT', 'L-', 'LT']],
  ['WRN', true, ['L-', 'LT', 'L-', 'LT']],
  ['INF', true, ['L-', 'LT', 'L-', 'LT']],
  ['DBG', true, ['L-', 'LT', 'L-', 'LT']],
  ['ALR', true, ['LT', 'LT', 'LT', 'LT']],
];
const FLAGS = [
  [false, false],
  [false, true],
  [true, false],
  [true, true],
];

const MATRIX = WHERE.flatMap(([level, isDev, places]) =>
  places.map((place, at) => ({
    isDev,
    level,
    dump: FLAGS[at][0],
    display: FLAGS[at][1],
    toLog: place[0] === 'L',
    toToast: place[1] === 'T',
  })),
);

test.each(MATRIX)(
  'IS_DEV $isDev, $level, dump $dump, display $display: log $toLog, toast $toToast',
  async ({ isDev, level, dump, display, toLog, toToast }) => {
    await start(isDev);
    const toasts = toastsOf(() => consoleOut('a message', CONSOLE_TYPE[level], dump, display));

    const { type } = CONSOLE_TYPE[level];
    expect(browser[level]).toHaveBeenCalledWith('a message');
    expect(logged(calls)).toEqual(toLog ? [{ content: 'a message', log_type: type }] : []);
    expect(toasts).toEqual(toToast ? [['a message', type, 3000]] : []);
  },
);

test.each(['', null, undefined, false, 0])('an empty message (%s) goes nowhere', async (msg) => {
  await start(true);
  const toasts = toastsOf(() => consoleOut(msg, CONSOLE_TYPE.ALR, true, true));
  expect(Object.values(browser).flatMap((spy) => spy.mock.calls)).toEqual([]);
  expect(calls).toEqual([]);
  expect(toasts).toEqual([]);
});

const withStack = (stack) => Object.assign(new Error('disk full'), { stack });

test.each([
  [
    'a stack that begins with the message',
    withStack('Error: disk full\n    at save (a.js:1:1)'),
    'Error: disk full\n    at save (a.js:1:1)',
  ],
  ['a stack without the message', withStack('save@app://a.js:1:1'), 'Error: disk full\nsave@app://a.js:1:1'],
  ['no stack', withStack(undefined), 'Error: disk full'],
  ['a number', 42, '42'],
])('the log gets text for %s, the toast the message itself', async (_, msg, text) => {
  await start(false);
  const toasts = toastsOf(() => consoleOut(msg, CONSOLE_TYPE.ERR, false, true));
  expect(logged(calls)).toEqual([{ content: text, log_type: 'ERROR' }]);
  expect(toasts).toEqual([[msg, 'ERROR', 3000]]);
});
