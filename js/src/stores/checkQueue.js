import { afterNextFrame } from '../utils/nextFrame.js';

// The projects' checks waiting for their turn. Each request and answer crosses the bridge: the
// answers of thousands sent together would come between the page and its next frame, and queue
// every later command, a save's, behind them. So the checks can be held (while a save is written)
// or started a slice at a time (while a first screen is drawn), and 512 run at once, the others
// waiting here in the order they came: the answers due come before the next frame (a thousand
// held the page 0.4 s without one, 512 at most some 90 ms), and fewer in flight leave the bridge
// idle between answers (256 took a load of 2,000 projects' checks 15 % longer).
export const IN_FLIGHT = 512;
// Once a hold ends, the checks that waited start at most this many, then twice as many in flight
// each frame up to the limit: the answers of all those started together would hold the frames of
// the screen just drawn.
export const SLICE = 128;

// `drained` runs each time the last waiting check has answered; `nextFrame` paces the slices.
export function makeCheckQueue(drained, nextFrame = afterNextFrame) {
  let waiting = [];
  let next = 0;
  let running = 0;
  let holds = 0;
  let limit = IN_FLIGHT;

  function pump() {
    while (!holds && running < limit && next < waiting.length) {
      const run = waiting[next];
      waiting[next++] = undefined;
      running += 1;
      run().then(done, done);
    }
    if (next === waiting.length) {
      waiting = [];
      next = 0;
    }
  }

  function goOn() {
    pump();
    if (!running && !waiting.length) drained();
  }

  function done() {
    running -= 1;
    goOn();
  }

  function widen() {
    limit = Math.min(IN_FLIGHT, limit * 2);
    goOn();
    if (limit < IN_FLIGHT) nextFrame(widen);
  }

  function inSlices() {
    if (limit < IN_FLIGHT) return;
    limit = SLICE;
    nextFrame(widen);
  }

  function startInSlices() {
    if (waiting.length - next > SLICE) inSlices();
  }

  return {
    // `run` starts a check and gives the promise of its end; it reports its own failures.
    add(run) {
      waiting.push(run);
      pump();
    },
    // Checks wait until every hold has been released; gives the release.
    hold() {
      holds += 1;
      let released = false;
      return () => {
        if (released) return;
        released = true;
        holds -= 1;
        if (!holds) startInSlices();
        goOn();
      };
    },
    busy: () => running > 0 || waiting.length > 0,
  };
}
