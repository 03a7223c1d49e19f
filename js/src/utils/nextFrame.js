// Once the frame after this moment has been drawn, or after half a second without one: a window
// not shown (minimised, behind a lock screen) draws no frame, and the work must still go on.
export function afterNextFrame(then) {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    then();
  };
  requestAnimationFrame(() => setTimeout(once));
  setTimeout(once, 500);
}

// The same as a promise. Long work yields with it where a turn of the page (nextTask) is not
// enough: tasks queued back to back can run one after another without a frame drawn between them.
export const nextFrame = () => new Promise((resolve) => afterNextFrame(resolve));
