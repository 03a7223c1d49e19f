import { expect, test } from 'vitest';
import { IDLE, nextProgress } from '../../src/projects/launchProgress.js';

const mine = { version: '1.0' };
const equalToMine = { version: '1.0' };
const other = { version: '2.0' };
const busyAt = (progress) => ({ busy: true, progress });

// Each case runs the progress lists in turn from the idle state; the last state is checked.
test.each([
  ['a copy at 40', [[{ exec: mine, progress: 40 }]], busyAt(40)],
  ['a fraction', [[{ exec: mine, progress: 40.6 }]], busyAt(41)],
  ['a value above 100', [[{ exec: mine, progress: 150 }]], busyAt(100)],
  ['a value below 0', [[{ exec: mine, progress: -5 }]], busyAt(0)],
  ['an entry without progress yet', [[{ exec: mine }]], busyAt(0)],
  ['an equal record that is not the selected one', [[{ exec: equalToMine, progress: 40 }]], IDLE],
  ['the end of its copy', [[{ exec: mine, progress: 40 }], [{ exec: mine, progress: 100 }]], IDLE],
  [
    'its entry gone while another copy runs',
    [
      [
        { exec: mine, progress: 40 },
        { exec: other, progress: 10 },
      ],
      [{ exec: other, progress: 20 }],
    ],
    busyAt(0),
  ],
  ['every copy ended', [[{ exec: mine, progress: 40 }], [{ exec: other, progress: 20 }], []], IDLE],
  ['another copy alone', [[{ exec: other, progress: 20 }]], IDLE],
])('%s', (_, lists, expected) => {
  const state = lists.reduce((current, list) => nextProgress(current, list, mine), IDLE);
  expect(state).toEqual(expected);
});

test('nothing selected is never busy', () => {
  expect(nextProgress(IDLE, [{ exec: mine, progress: 40 }], null)).toEqual(IDLE);
});
