// Sends the same requests to the Linux nex-bridge and to the Windows one under wine, one at a
// time, and checks that their answers agree wherever the two systems must give the same answer.
//   node compare.mjs LINUX_BRIDGE WINDOWS_BRIDGE PE_FIXTURES [REQUESTS]
// Each request line may carry "compare": "equal" (the default: the same answer), "type" (both
// answered, with values of the same JSON type: paths differ between the systems) or "prefix"
// (both rejected, each text beginning with "prefix"). In the arguments, @TMP@ is a fresh folder of
// each bridge's own and @PE@ the folder of the test images, each in its system's syntax.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const [linuxBridge, windowsBridge, peFixtures, requestFile] = process.argv.slice(2);
if (!linuxBridge || !windowsBridge || !peFixtures) {
  console.error('usage: compare.mjs LINUX_BRIDGE WINDOWS_BRIDGE PE_FIXTURES [REQUESTS]');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const requests = readFileSync(requestFile ?? join(here, 'requests.jsonl'), 'utf8')
  .split('\n')
  .filter((line) => line.trim() !== '')
  .map((line) => JSON.parse(line));

// wine shows the Linux root as the drive Z:.
const windowsPath = (path) => 'Z:' + path.replaceAll('/', '\\');

const scratch = mkdtempSync(join(tmpdir(), 'nex-bridge-parity-'));

/// One bridge process, asked one request at a time.
function startBridge(name, command, args, paths) {
  // A UTF-8 locale that exists here: wine names files on the Linux side in the locale's encoding.
  const env = { ...process.env, IS_GITHUB: 'true', LC_ALL: 'C.UTF-8', LANG: 'C.UTF-8' };
  env.APPDATA = join(scratch, name + '-appdata');
  mkdirSync(env.APPDATA);
  const child = spawn(command, args, { env, stdio: ['pipe', 'pipe', 'ignore'] });
  const waiting = new Map();
  createInterface({ input: child.stdout }).on('line', (line) => {
    const text = line.replace(/\r$/, '');
    if (text === '') return;
    const message = JSON.parse(text);
    if (!('id' in message)) return; // an event
    waiting.get(message.id)?.(message);
    waiting.delete(message.id);
  });
  const ended = new Promise((resolve) => child.on('close', resolve));
  return {
    ask(request) {
      const substitute = (value) =>
        JSON.parse(
          JSON.stringify(value ?? {})
            .replaceAll('@TMP@', JSON.stringify(paths.tmp).slice(1, -1))
            .replaceAll('@PE@', JSON.stringify(paths.pe).slice(1, -1)),
        );
      const line = JSON.stringify({ id: request.id, cmd: request.cmd, args: substitute(request.args) });
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`${name}: no answer to ${line}`)), 60000);
        waiting.set(request.id, (message) => {
          clearTimeout(timer);
          resolve(message);
        });
        child.stdin.write(line + '\n');
      });
    },
    async close() {
      child.stdin.end();
      // A bridge still busy with a request that got no answer is stopped.
      const timer = setTimeout(() => child.kill(), 20000);
      await ended;
      clearTimeout(timer);
    },
  };
}

function disagreement(request, linux, windows) {
  const rule = request.compare ?? 'equal';
  const kind = (answer) => (answer.ok ? (answer.value === null ? 'null' : typeof answer.value) : 'rejected');
  if (rule === 'type') {
    return linux.ok && windows.ok && kind(linux) === kind(windows) ? null : 'answers of different kinds';
  }
  if (rule === 'prefix') {
    const rejected = (answer) => !answer.ok && String(answer.error).startsWith(request.prefix);
    return rejected(linux) && rejected(windows) ? null : `not both rejected with "${request.prefix}"`;
  }
  return JSON.stringify(linux) === JSON.stringify(windows) ? null : 'different answers';
}

const linuxTmp = join(scratch, 'linux');
const windowsTmp = join(scratch, 'windows');
mkdirSync(linuxTmp);
mkdirSync(windowsTmp);
const linux = startBridge('linux', linuxBridge, [], { tmp: linuxTmp, pe: peFixtures });
const windows = startBridge('windows', 'wine', [windowsBridge], {
  tmp: windowsPath(windowsTmp),
  pe: windowsPath(peFixtures),
});

let passed = 0;
let failed = 0;
try {
  for (const request of requests) {
    const [fromLinux, fromWindows] = await Promise.all([linux.ask(request), windows.ask(request)]);
    const fault = disagreement(request, fromLinux, fromWindows);
    if (fault === null) {
      passed += 1;
    } else {
      failed += 1;
      console.log(`FAILED ${request.id} ${request.cmd}: ${fault}`);
      console.log(`  linux:   ${JSON.stringify(fromLinux)}`);
      console.log(`  windows: ${JSON.stringify(fromWindows)}`);
    }
  }
} catch (error) {
  failed += 1;
  console.log(`FAILED: ${error.message}`);
} finally {
  await Promise.all([linux.close(), windows.close()]);
  rmSync(scratch, { recursive: true, force: true });
}
console.log(`bridge parity: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
