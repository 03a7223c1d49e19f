// The projects' checks waiting for their turn. Each request and answer crosses the bridge: the
// answers of thousands sent together would come between the page and its next frame, and queue
// every later command, a save's, behind them. So the checks can be held (while a first screen is
// drawn), and 256 run at once, the others waiting here in the order they came: the answers due
// come before the next frame (a thousand held the page 0.4 s without one), and far fewer in flight
// would leave the bridge idle between answers.
const IN_FLIGHT = 256;

// `drained` runs each time the last waiting check has answered.
export function makeCheckQueue(drained) {
  let waiting = [];
  let next = 0;
  let running = 0;
  let holds = 0;

  function pump() {
    while (!holds && running < IN_FLIGHT && next < waiting.length) {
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
        goOn();
      };
    },
    busy: () => running > 0 || waiting.length > 0,
  };
}
