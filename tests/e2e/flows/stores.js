// The stores in the real window: the package's shared files fill them and the page says so.
// The listener is in place before the load ends: the hook runs while the page is still loading.
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });

const toasts = () => [...document.querySelectorAll('.toast')].map((toast) => toast.textContent.trim());

// The text of the run's log file.
async function logText() {
  const [file] = await window.__NEX__.fs.readDir(fixture.logs);
  return invoke('read_file', { filePath: file.path });
}

async function test_a_full_pair_fills_the_stores_and_stores_ready_follows() {
  await waitFor(() => storesReady, 'stores-ready');
  // The data side ran on data.json's own records: its missing executable is in the log.
  await waitFor(
    async () => (await logText()).includes(`Following executable is not available : ${fixture.missing}`),
    'the missing executable in the log',
  );
  assertEqual(toasts(), [], 'toasts');
  await reachable('the main page of the full pair');
}
