// Connects the page modules to the shell double and records what they send.
import { vi } from 'vitest';
import { loadApis } from '../src/utils/apis.js';
import { CONSOLE_TYPE } from '../src/utils/console.js';
import { setInvokeHandler } from '../src/utils/shellDouble.js';

// Loads the interface modules from the shell double; every command is recorded as [cmd, args]
// and answered from `answers` (a value, or a function of the arguments).
export async function connect(answers = {}) {
  delete window.__NEX__;
  await loadApis();
  const calls = [];
  setInvokeHandler(async (cmd, args) => {
    calls.push([cmd, args]);
    const answer = answers[cmd];
    return typeof answer === 'function' ? answer(args) : (answer ?? null);
  });
  return calls;
}

// Silences the browser console of every level; gives the spies by level name.
export function quietConsole() {
  return Object.fromEntries(
    Object.entries(CONSOLE_TYPE).map(([name, level]) => [
      name,
      vi.spyOn(level, 'fnct').mockImplementation(() => {}),
    ]),
  );
}
