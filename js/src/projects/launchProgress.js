// The busy state and the bar of a launch button while executables are copied from network drives.
// The store drops an entry when its copy reaches 100, so a button whose copy ended stays busy until
// no copy runs at all.

export const IDLE = Object.freeze({ busy: false, progress: 0 });

const barWidth = (value) => Math.min(100, Math.max(0, Math.round(Number(value) || 0)));

// The state after the progress list changed to `list`, for the button whose choice is `selected`.
export function nextProgress(state, list, selected) {
  if (list.length === 0) return IDLE;
  const entry = selected ? list.find((candidate) => candidate.exec === selected) : undefined;
  if (!entry) return { busy: state.busy, progress: 0 };
  const value = entry.progress;
  if (value !== undefined && value !== null && value !== 100) return { busy: true, progress: barWidth(value) };
  return { busy: value !== 100, progress: 0 };
}
