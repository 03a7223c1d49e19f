#!/usr/bin/env python3
"""Two launchers on one package, both administrators: B loads, A saves, then B's Save (real clicks)
must not write over what A saved; B stays dirty and says which file another NEX changed."""
import json
import os

import harness
from harness import Launcher
from page_requests import PageRequests
from test_flows import FLOWS, prelude, recipe

# The golden pair with the user among the administrators and a legacy application id that the
# load mends, so each launcher has a change to save at once.
ADMIN_SAVE = recipe(os.path.join(FLOWS, "adminSave.js"))

COMMON = """
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });
const quietly = (command, args) => window.__NEX__.core.invoke(command, args);
const enabledSave = () => {
  const button = find('#save');
  return button && !button.disabled && button;
};
"""

# A, the other NEX: waits until B has loaded, then saves. Its window closes before B's clicks, which
# would otherwise land on whichever window is on top.
FIRST = """
await waitFor(() => storesReady, 'stores-ready');
await waitFor(() => quietly('check_path_exist', { filePath: fixture.loaded }), 'the other launcher loaded', 30000);
await click('#admin');
await click(await waitFor(enabledSave, 'Save enabled'));
await waitFor(() => find('#save').disabled, 'Save disabled once saved');
return { data: await invoke('read_file', { filePath: fixture.data }) };
"""

# B: loads, tells A, waits until A has saved and gone, then saves its own change.
SECOND = """
await waitFor(() => storesReady, 'stores-ready');
await invoke('write_file', { filePath: fixture.loaded, content: 'loaded' });
await waitFor(() => quietly('check_path_exist', { filePath: fixture.firstGone }), 'A saved and gone', 60000);
await realClick(await waitFor('text=Close', 'the start-up picture'));
await waitForGone('#myDialog');
await realClick('#admin');
// Maximised: at 800 × 600 the head's logo lies over the Save button of admin mode.
await setWindow('maximised');
const save = await waitFor(enabledSave, 'Save enabled');
await steadyBox(save);
await realClick(save);
const toast = await waitFor(
  () => [...document.querySelectorAll('.toast')].find((e) => e.textContent.includes('another NEX changed it')),
  'the toast naming the changed file',
);
if (fixture.shots) await screenshot(`${fixture.shots}/two-launchers.png`);
return { toast: toast.textContent.trim(), saveEnabled: Boolean(enabledSave()), data: await invoke('read_file', { filePath: fixture.data }) };
"""


def launch(binary, package, name, body, fixture):
    answers = os.path.join(package.root, f"harness-answers-{name}")
    script = "\n".join([*prelude(), f"const harnessAnswers = {json.dumps(answers)};",
                        f"const fixture = {json.dumps(fixture)};", COMMON, f"return await (async () => {{ {body} }})();"])
    launcher = Launcher(binary, script=script, package=package)
    return launcher, PageRequests(launcher, answers)


def test_a_save_does_not_replace_what_another_launcher_saved_since_the_load(binary):
    package = harness.new_package(binary)
    fixture = ADMIN_SAVE.package(package)
    fixture["loaded"] = os.path.join(package.root, "second-loaded")
    fixture["firstGone"] = os.path.join(package.root, "first-gone")
    fixture["shots"] = os.environ.get("NEX_E2E_SHOTS")
    launched = [launch(binary, package, "second", SECOND, fixture)]
    try:
        launched.append(launch(binary, package, "first", FIRST, fixture))
        first, second = launched[1][0], launched[0][0]
        assert first.result(timeout=60)["data"] == fixture["expected"]["data"], "the first launcher saved"
        first.stop(keep_package=True)
        with open(fixture["firstGone"], "w", encoding="utf-8") as out:
            out.write("gone")
        outcome = second.result(timeout=90)
        changed = f"The shared file {fixture['data']} was not saved: another NEX changed it since it was loaded"
        assert outcome["toast"].startswith(changed), outcome["toast"]
        assert outcome["saveEnabled"], "the second launcher's changes stay unsaved"
        assert outcome["data"] == fixture["expected"]["data"], "data.json holds the first launcher's save"
    except AssertionError:
        for launcher, _ in launched:
            for line in launcher.console_lines():
                print(f"       | {line}")
        raise
    finally:
        for i, (launcher, requests) in enumerate(reversed(launched)):
            launcher.stop(keep_package=i < len(launched) - 1)
            requests.stop()


if __name__ == "__main__":
    harness.main([test_a_save_does_not_replace_what_another_launcher_saved_since_the_load])
