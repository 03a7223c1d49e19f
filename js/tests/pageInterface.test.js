// The window shell's own page-interface script, with the webview's message channel stubbed.
import { expect, test, vi } from 'vitest';
import joinCases from '../../backend/tests/path_join_cases.json';
import { installPageInterface } from './support/pageInterface.js';

const KEY = 'launch-key';

// A page with the script installed; `posted` gets every request as the native side reads it.
function newPage({ sep = '/', post } = {}) {
  const posted = [];
  const nex = installPageInterface({}, post ?? ((text) => posted.push(JSON.parse(text))), { key: KEY, sep });
  return { nex, posted };
}

const pending = Symbol('pending');
const outcomeOf = (promise) =>
  promise.then(
    (value) => ({ value }),
    (error) => ({ error }),
  );
// The promise's outcome once everything queued has run.
const outcome = (promise) =>
  Promise.race([outcomeOf(promise), new Promise((resolve) => setTimeout(() => resolve(pending)))]);

// The native suite reads the same cases, so the page joins as the native path rules do.
test.each(joinCases.map(({ join, windows, posix }) => [join, windows, posix]))(
  'path.join(%j) gives %j with \\ and %j with /',
  async (parts, windows, posix) => {
    expect(await newPage({ sep: '\\' }).nex.path.join(...parts)).toBe(windows);
    expect(await newPage({ sep: '/' }).nex.path.join(...parts)).toBe(posix);
  },
);

test.each([
  ['path.join with a piece that is not text', (nex) => nex.path.join('a', 1), 'path.join: every part must be a text'],
  ['readDir of a path that is not text', (nex) => nex.fs.readDir(null), 'fs.readDir: the path must be a text'],
  ['invoke of a name that is not text', (nex) => nex.core.invoke(42), 'core.invoke: the command must be a text'],
  ['listen without a function', (nex) => nex.event.listen('e', 'f'), 'event.listen: the handler must be a function'],
])('%s is refused without a request', async (_, call, text) => {
  const { nex, posted } = newPage();
  expect(await outcome(call(nex))).toEqual({ error: text });
  expect(posted).toEqual([]);
});

test('a local file becomes an address of the local-file scheme, every reserved character escaped', () => {
  const { nex } = newPage();
  expect(nex.core.convertFileSrc('/pkg/public/layers/map 1#2?.png')).toBe(
    'local://file/%2Fpkg%2Fpublic%2Flayers%2Fmap%201%232%3F.png',
  );
});

test('each request carries the key, the page instance, a new id and its own members', () => {
  const { nex, posted } = newPage();
  nex.core.invoke('get_version');
  nex.core.invoke('read_file', { filePath: '/a.txt' });
  nex.fs.readDir('/d', { recursive: 1 });
  nex.dialog.open({ directory: true });
  nex.dialog.save(null);
  nex.dialog.ask('Remove?', 'Projects');
  nex.dialog.ask('Sure?', { kind: 'warning' });
  const [{ instance }] = posted;
  expect(instance).toMatch(/^[0-9a-z]+$/);
  expect(posted).toEqual([
    { cmd: 'get_version', args: {}, key: KEY, instance, id: 1, kind: 'invoke' },
    { cmd: 'read_file', args: { filePath: '/a.txt' }, key: KEY, instance, id: 2, kind: 'invoke' },
    { path: '/d', recursive: true, key: KEY, instance, id: 3, kind: 'readDir' },
    { options: { directory: true }, key: KEY, instance, id: 4, kind: 'dialog.open' },
    { options: {}, key: KEY, instance, id: 5, kind: 'dialog.save' },
    { message: 'Remove?', options: { title: 'Projects' }, key: KEY, instance, id: 6, kind: 'dialog.ask' },
    { message: 'Sure?', options: { kind: 'warning' }, key: KEY, instance, id: 7, kind: 'dialog.ask' },
  ]);
  expect(newPage().posted).toEqual([]);
});

test('two pages have different instances', () => {
  const first = newPage();
  const second = newPage();
  first.nex.core.invoke('a');
  second.nex.core.invoke('a');
  expect(first.posted[0].instance).not.toBe(second.posted[0].instance);
});

test('only an answer with the key, the instance and a pending id settles a request', async () => {
  const { nex, posted } = newPage();
  const answered = nex.core.invoke('get_version');
  const refused = nex.core.invoke('read_file', { filePath: '/missing' });
  const [{ instance }, second] = posted;
  nex.settle('another-key', instance, 1, true, 'forged');
  nex.settle(KEY, 'another-page', 1, true, 'meant for a page it replaced');
  nex.settle(KEY, instance, 99, true, 'no such request');
  expect(await outcome(answered)).toBe(pending);
  nex.settle(KEY, instance, 1, true, '2.4.0');
  nex.settle(KEY, instance, 1, true, 'a second answer');
  nex.settle(KEY, second.instance, second.id, false, 'File not found');
  expect(await outcome(answered)).toEqual({ value: '2.4.0' });
  expect(await outcome(refused)).toEqual({ error: 'File not found' });
});

test('a batch runs its answers and events in order, only with the key', async () => {
  const { nex, posted } = newPage();
  const first = nex.core.invoke('get_version');
  const second = nex.core.invoke('read_file', { filePath: '/missing' });
  const long = nex.core.invoke('read_file', { filePath: '/long' });
  const [{ instance }] = posted;
  const seen = [];
  await nex.event.listen('focus-project', ({ payload }) => seen.push(payload));
  const batch = JSON.stringify([
    ['deliver', 'focus-project', 3],
    ['settle', instance, 1, true, '2.4.0', 1],
    ['deliver', 'focus-project', 4],
    ['settle', instance, 2, false, 'File not found', 1],
    ['settle', instance, 3, true, 'ab', 2],
  ]);
  nex.receive('another-key', batch);
  expect(seen).toEqual([]);
  expect(await outcome(first)).toBe(pending);
  nex.receive(KEY, batch);
  expect(seen).toEqual([3, 4]);
  expect(await outcome(first)).toEqual({ value: '2.4.0' });
  expect(await outcome(second)).toEqual({ error: 'File not found' });
  expect(posted.at(-1)).toEqual({ of: 3, at: 1, key: KEY, instance, id: 4, kind: 'answer.part' });
  nex.receive(KEY, JSON.stringify([['settle', instance, 4, true, 'cd', 1]]));
  expect(await outcome(long)).toEqual({ value: 'abcd' });
});

test('a channel that cannot be reached rejects the request with the reason', async () => {
  const { nex } = newPage({
    post: () => {
      throw new Error('no handler');
    },
  });
  expect(await outcome(nex.core.invoke('get_version'))).toEqual({
    error: 'the window shell cannot be reached: no handler',
  });
});

test('arguments that JSON cannot hold reject the request without posting it', async () => {
  const { nex, posted } = newPage();
  const cyclic = {};
  cyclic.self = cyclic;
  for (const args of [{ path: cyclic }, { size: 10n }]) {
    const { error } = await outcome(nex.core.invoke('get_basename', args));
    expect(error).toMatch(/^the request cannot be written as JSON: ./);
  }
  expect(posted).toEqual([]);
});

// A lone surrogate becomes U+FFFD; an escaped backslash before "ud800" text stays as it is.
test.each([
  ['a lone high surrogate', 'a\ud800b', '"a\\ufffdb"'],
  ['a lone low surrogate', '\udc00', '"\\ufffd"'],
  ['a whole pair', '\ud83d\ude00', '"\ud83d\ude00"'],
  ['a backslash followed by the text ud800', '\\ud800', '"\\\\ud800"'],
])('%s is posted as JSON the native reader accepts', (_, text, json) => {
  const posted = [];
  const { nex } = newPage({ post: (message) => posted.push(message) });
  nex.core.invoke('write_file', { content: text });
  expect(posted[0]).toContain(`"args":{"content":${json}}`);
});

// Each text begins a part at an odd and at an even place, so some cut falls inside a pair; the
// content is written as JSON a part at a time, so escapes and lone surrogates fall at its cuts too.
test.each([
  ['of pairs', '\ud83d\ude00'.repeat(1200000)],
  ['of pairs after one letter', `x${'\ud83d\ude00'.repeat(1200000)}`],
  ['of escaped characters and lone surrogates', '"\\\n\t\ud800\udc00\udc00\u0001'.repeat(400000)],
])('a long request %s is posted in parts, a frame apart, that join to its JSON text', async (_, content) => {
  let drawn = 0;
  const frames = vi
    .spyOn(globalThis, 'requestAnimationFrame')
    .mockImplementation((then) => setTimeout(() => then(++drawn)));
  const posted = [];
  const drawnAtPart = [];
  const { nex } = newPage({
    post: (text) => {
      posted.push(JSON.parse(text));
      drawnAtPart.push(drawn);
    },
  });
  nex.core.invoke('write_file', { filePath: '/d.json', content });
  await vi.waitFor(() => expect(posted.at(-1)?.at).toBe(posted[0].count - 1), { timeout: 5000 });
  frames.mockRestore();
  const [{ instance }] = posted;
  expect(posted.map(({ kind, at, count, id }) => ({ kind, at, count, id }))).toEqual(
    posted.map((_part, at) => ({ kind: 'request.part', at, count: posted.length, id: 1 })),
  );
  expect(posted.length).toBeGreaterThan(2);
  // A frame is drawn before each next part.
  expect(drawnAtPart.every((count, at) => !at || count > drawnAtPart[at - 1])).toBe(true);
  expect(posted.every(({ text }) => text.isWellFormed())).toBe(true);
  expect(JSON.parse(posted.map(({ text }) => text).join(''))).toEqual({
    cmd: 'write_file',
    args: { filePath: '/d.json', content: content.toWellFormed() },
    key: KEY,
    instance,
    id: 1,
    kind: 'invoke',
  });
});

test('a long answer is joined from its parts, each asked for once the one before it is in', async () => {
  const { nex, posted } = newPage();
  const read = nex.core.invoke('read_file', { filePath: '/big.csv' });
  // Their outcomes are taken at once: a rejection left alone would be reported as unhandled.
  const failed = outcomeOf(nex.core.invoke('read_file', { filePath: '/other.csv' }));
  const refused = outcomeOf(nex.core.invoke('read_file', { filePath: '/third.csv' }));
  const [{ instance }] = posted;
  nex.settle(KEY, instance, 1, true, 'ab', 3);
  nex.settle(KEY, instance, 2, true, 'x', 2);
  nex.settle(KEY, instance, 3, false, 'a long ', 2);
  const asked = () => posted.slice(3).map(({ kind, of, at, id }) => ({ kind, of, at, id }));
  expect(asked()).toEqual([
    { kind: 'answer.part', of: 1, at: 1, id: 4 },
    { kind: 'answer.part', of: 2, at: 1, id: 5 },
    { kind: 'answer.part', of: 3, at: 1, id: 6 },
  ]);
  nex.settle(KEY, instance, 4, true, 'cd');
  nex.settle(KEY, instance, 5, false, 'invalid request: no such answer part');
  nex.settle(KEY, instance, 6, true, 'reason');
  expect(await outcome(read)).toBe(pending);
  expect(asked().at(-1)).toEqual({ kind: 'answer.part', of: 1, at: 2, id: 7 });
  nex.settle(KEY, instance, 7, true, 'ef');
  expect(await outcome(read)).toEqual({ value: 'abcdef' });
  expect(await failed).toEqual({ error: 'invalid request: no such answer part' });
  expect(await refused).toEqual({ error: 'a long reason' });
});

test('events reach every registration of their name, once each, until it is removed', async () => {
  const { nex } = newPage();
  const seen = [];
  const record = (delivered) => seen.push(delivered);
  const stop = await nex.event.listen('display_backend_log', record);
  await nex.event.listen('display_backend_log', record);
  await nex.event.listen('other', () => seen.push('other'));
  nex.deliver(KEY, 'display_backend_log', { log_type: 'INFO', content: 'one' });
  nex.deliver('another-key', 'display_backend_log', { content: 'forged' });
  stop();
  nex.deliver(KEY, 'display_backend_log', { log_type: 'INFO', content: 'two' });
  const one = { event: 'display_backend_log', payload: { log_type: 'INFO', content: 'one' } };
  const two = { event: 'display_backend_log', payload: { log_type: 'INFO', content: 'two' } };
  expect(seen).toEqual([one, one, two]);
});

test('a listener that throws is reported and the others still run; emit delivers later', async () => {
  const { nex } = newPage();
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  const seen = [];
  await nex.event.listen('focus-project', () => {
    throw new Error('broken');
  });
  await nex.event.listen('focus-project', ({ payload }) => seen.push(payload));
  const emitted = nex.event.emit('focus-project', 7);
  expect(seen).toEqual([]);
  await emitted;
  expect(seen).toEqual([7]);
  expect(error.mock.calls[0][0]).toBe('listener of focus-project failed');
});

test('the page interface cannot be replaced or changed by the page', () => {
  const nex = installPageInterface(window, () => {}, { key: KEY });
  expect(window.__NEX__).toBe(nex);
  expect(() => {
    window.__NEX__ = {};
  }).toThrow(TypeError);
  expect(() => {
    nex.core.invoke = () => {};
  }).toThrow(TypeError);
  expect(Object.keys(window)).not.toContain('__NEX__');
  expect(window.__NEX__).toBe(nex);
});
