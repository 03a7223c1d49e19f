// What the webview has and jsdom lacks, for pages that use it: a size observer that never reports
// (jsdom lays nothing out).
globalThis.ResizeObserver ??= class ResizeObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
};
