// Connects the page modules to the shell double and records what they send.
import { vi } from 'vitest';
import { loadApis } from '../../src/utils/apis.js';
import { CONSOLE_TYPE } from '../../src/utils/console.js';
import { startPage, startPageOn } from './shellDouble.js';

// What `answers` gives for a request: its value, or what its function makes of the arguments.
const given = (answer, argument) => (typeof answer === 'function' ? answer(argument) : answer);

// Starts a page on the shell double and loads the interface modules from it. Every command is
// recorded as [cmd, args] and answered from `answers[cmd]` (null when absent; a text answered to
// `read_file` asked for its encoding comes as UTF-8); the shell's own
// requests are answered from `answers[kind]` ('readDir', 'dialog.open', 'dialog.save',
// 'dialog.ask'), given the whole request: no folder listing, a cancelled dialog when absent.
// `platform` gives the page's line ending ({eol}), LF by default.
export async function connect(answers = {}, platform = {}) {
  const calls = [];
  startPage(async (request) => {
    if (request.kind !== 'invoke') {
      if (request.kind in answers) return given(answers[request.kind], request);
      if (request.kind === 'readDir') throw 'no folder listing';
      return request.kind === 'dialog.ask' ? false : null;
    }
    calls.push([request.cmd, request.args]);
    const answer = await given(answers[request.cmd], request.args);
    // Asked for the encoding too, the native side answers {text, encoding}: a canned text is UTF-8.
    if (request.cmd === 'read_file' && request.args.withEncoding && typeof answer === 'string') {
      return { text: answer, encoding: 'UTF-8' };
    }
    return answer ?? null;
  }, platform);
  delete window.__NEX__;
  await loadApis();
  return calls;
}

// Starts a page whose native side is the running nex-bridge `bridge` and loads the interface
// modules from it; `platform` as for `connect`.
export async function connectBridge(bridge, platform = {}) {
  startPageOn(bridge, platform);
  delete window.__NEX__;
  await loadApis();
}

// Silences the browser console of every level; gives the spies by level name.
export function quietConsole() {
  return Object.fromEntries(
    Object.entries(CONSOLE_TYPE).map(([name, level]) => [name, vi.spyOn(level, 'fnct').mockImplementation(() => {})]),
  );
}
