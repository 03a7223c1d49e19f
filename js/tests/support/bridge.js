// nex-bridge, the launcher without a window, as the native side of a test page: the page's
// messages go to it as they are posted and its answers settle them. Runs when NEX_BRIDGE names
// the built test host; ./test always names it, so there a missing host fails every suite that
// needs it instead of skipping them.
import { execFileSync, spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

export const BRIDGE = process.env.NEX_BRIDGE;
if (BRIDGE) accessSync(BRIDGE, constants.X_OK);

// The key the bridge accepts page messages with.
const KEY = 'nex-bridge';

// The native command table: [{name, runs, args: [{key, kind}]}] in table order.
export function commandTable() {
  return JSON.parse(execFileSync(BRIDGE, ['--commands'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
}

// A bridge over a package folder (a fresh one unless given; removed when closed). `faults` collects
// the texts of its fault lines (a command body that failed inside); `answerOf(cmd)` waits for the
// answer line to the last request of `cmd`.
export function startBridge(workDir = mkdtempSync(join(tmpdir(), 'nex-bridge-'))) {
  const child = spawn(BRIDGE, ['--exe', join(workDir, 'NEX', 'app', 'nex')], {
    env: { ...process.env, APPDATA: join(workDir, 'AppData'), LOCALAPPDATA: join(workDir, 'LocalAppData') },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const pages = new Map();
  const waiting = new Map();
  const answered = new Map();
  const faults = [];
  let latest;

  createInterface({ input: child.stdout }).on('line', (text) => {
    const line = JSON.parse(text);
    if ('fault' in line) faults.push(line.fault);
    else if ('event' in line) latest?.deliver(KEY, line.event, line.payload);
    else if ('instance' in line) {
      const value = line.ok ? line.value : line.error;
      pages.get(line.instance)?.settle(KEY, line.instance, line.id, line.ok, value, line.parts);
      waiting.get(`${line.instance} ${line.id}`)?.(line);
    }
  });

  return {
    key: KEY,
    faults,
    post(page, text) {
      const { instance, id, kind, cmd } = JSON.parse(text);
      pages.set(instance, page);
      latest = page;
      if (kind === 'invoke') {
        answered.set(cmd, new Promise((resolve) => waiting.set(`${instance} ${id}`, resolve)));
      }
      child.stdin.write(`${text}\n`);
    },
    answerOf: (cmd) => answered.get(cmd),
    close() {
      child.stdin.end();
      return new Promise((resolve) => child.on('close', resolve)).then(() =>
        rmSync(workDir, { recursive: true, force: true }),
      );
    },
  };
}
