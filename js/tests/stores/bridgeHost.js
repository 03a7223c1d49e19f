// The real dispatcher without a window: nex-bridge started on a package folder, every page
// command of the shell double sent to it.
import { spawn } from 'node:child_process';
import { join } from 'node:path';

export const bridgePath = process.env.NEX_BRIDGE;

// Starts nex-bridge as the launcher installed at `root`/NEX/app/nex; gives `ask` and `close`.
export function startBridge(root) {
  const bridge = spawn(bridgePath, ['--exe', join(root, 'NEX', 'app', 'nex')], {
    env: { ...process.env, APPDATA: join(root, 'AppData', 'Roaming'), LOCALAPPDATA: join(root, 'AppData', 'Local') },
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  const pending = new Map();
  let nextId = 1;
  let buffer = '';
  bridge.stdout.on('data', (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      const line = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      if (line.id !== undefined) pending.get(line.id)?.(line);
    }
  });
  const ask = (cmd, args) =>
    new Promise((resolve) => {
      const id = nextId++;
      pending.set(id, resolve);
      bridge.stdin.write(`${JSON.stringify({ id, cmd, args })}\n`);
    });
  // Answers as the shell's command call does: the value, or a rejection with the error text.
  const invoke = async (cmd, args) => {
    const answer = await ask(cmd, args);
    if (!answer.ok) throw answer.error;
    return answer.value;
  };
  const close = () => new Promise((resolve) => {
    bridge.on('close', resolve);
    bridge.stdin.end();
  });
  return { ask, invoke, close };
}
