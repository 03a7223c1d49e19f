import { expect, test } from 'vitest';
import { IN_FLIGHT, makeCheckQueue, SLICE } from '../../src/stores/checkQueue.js';

// A queue whose frames are drawn on request, and checks that answer on request.
function queueWithFrames() {
  const frames = [];
  const answers = [];
  let started = 0;
  const queue = makeCheckQueue(
    () => {},
    (then) => frames.push(then),
  );
  const add = (count) => {
    for (let i = 0; i < count; i += 1) {
      queue.add(() => {
        started += 1;
        return new Promise((resolve) => answers.push(resolve));
      });
    }
  };
  const drawFrame = () => frames.splice(0).forEach((then) => then());
  const answerAll = async () => {
    answers.splice(0).forEach((resolve) => resolve());
    await new Promise((resolve) => setTimeout(resolve));
  };
  return { queue, add, drawFrame, answerAll, started: () => started, inFlight: () => answers.length };
}

test.each([
  ['a few waited: all start at once', SLICE - 1, [SLICE - 1]],
  [
    'many waited: twice as many in flight each frame, up to the limit',
    5 * SLICE,
    [SLICE, 2 * SLICE, 4 * SLICE, 5 * SLICE].map((count) => Math.min(count, IN_FLIGHT)),
  ],
])('after a hold, the checks that waited start in slices (%s)', (_, count, startedByFrame) => {
  const q = queueWithFrames();
  const release = q.queue.hold();
  q.add(count);
  expect(q.started()).toBe(0);
  release();
  const seen = [q.started()];
  while (seen.length < startedByFrame.length) {
    q.drawFrame();
    seen.push(q.started());
  }
  expect(seen).toEqual(startedByFrame);
});

test('while the slices widen, an answered check makes room for one more, no more', async () => {
  const q = queueWithFrames();
  const release = q.queue.hold();
  q.add(4 * SLICE);
  release();
  await q.answerAll();
  expect(q.started()).toBe(2 * SLICE);
  expect(q.inFlight()).toBe(SLICE);
  q.drawFrame();
  expect(q.inFlight()).toBe(2 * SLICE);
  expect(q.started()).toBe(3 * SLICE);
});
