// The page console: every page module reports through `consoleOut`, which writes to the browser
// console, to the run's log and to a toast as the level and the caller ask.
import { event } from './apis.js';
import { IS_DEV, saveConsoleLog } from './system.js';
import { notifications, TIMEOUT } from './notifications.js';

export const CONSOLE_TYPE = {
  LOG: { fnct: console.log, type: 'LOG' },
  ERR: { fnct: console.error, type: 'ERROR' },
  WRN: { fnct: console.warn, type: 'WARN' },
  INF: { fnct: console.info, type: 'INFO' },
  DBG: { fnct: console.debug, type: 'DEBUG' },
  ALR: { fnct: console.error, type: 'ALERT' },
};

// The message of an error, or the text of any other value.
export const errorText = (err) => (err instanceof Error ? err.message : String(err));

// The log takes text only: an error object gives its message and stack.
function asLogText(msg) {
  if (!(msg instanceof Error)) return String(msg);
  const head = String(msg);
  const stack = msg.stack ?? '';
  if (stack.startsWith(head)) return stack;
  return stack ? `${head}\n${stack}` : head;
}

export function consoleOut(msg, consoleType = CONSOLE_TYPE.LOG, dump = false, display = false) {
  if (!msg) return;
  consoleType.fnct.call(console, msg);
  if (IS_DEV || consoleType === CONSOLE_TYPE.ERR || (dump && consoleType !== CONSOLE_TYPE.ALR)) {
    saveConsoleLog({ content: asLogText(msg), log_type: consoleType.type });
  }
  if (display || consoleType === CONSOLE_TYPE.ALR) notifications.send(msg, consoleType.type, TIMEOUT);
}

// Native messages meant for the user become toasts; the native side has logged them already.
export async function listenBackendLog() {
  await event.listen('display_backend_log', ({ payload }) => {
    const entry = Object.values(CONSOLE_TYPE).find((level) => level.type === payload.log_type);
    consoleOut(payload.content, entry, false, true);
  });
}
