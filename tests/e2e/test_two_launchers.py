#!/usr/bin/env python3
"""Two launchers on one package, both administrators: B loads, A saves, then B's Save (a real
click) must not write over what A saved; B stays dirty and says which file another NEX changed."""
import json
import os
import subprocess

import harness
from harness import Launcher, wait_until
from test_flows import FLOWS, prelude, read, recipe

# The golden pair with the user among the administrators and a legacy application id that the
# load mends, so each launcher has a change to save at once.
ADMIN_SAVE = recipe(os.path.join(FLOWS, "adminSave.js"))

COMMON = """
let storesReady = false;
document.body.addEventListener('stores-ready', () => (storesReady = true), { once: true });
const exists = (path) => () => invoke('check_path_exist', { filePath: path });
const enabledSave = () => {
  const button = find('#save');
  return button && !button.disabled && button;
};
"""

# A: waits until B has loaded, then saves.
FIRST = """
await waitFor(() => storesReady, 'stores-ready');
await waitFor(exists(fixture.loaded), 'the other launcher loaded', 30000);
await click('#admin');
await click(await waitFor(enabledSave, 'Save enabled'));
await waitFor(() => find('#save').disabled, 'Save disabled once saved');
return { data: await invoke('read_file', { filePath: fixture.data }) };
"""

# B: loads, tells A, waits for A's save, shows its Save button for the real click, then reports.
SECOND = """
await waitFor(() => storesReady, 'stores-ready');
await invoke('write_file', { filePath: fixture.loaded, content: 'loaded' });
const loaded = fixture.expected.data.replace('"app_id": "KV"', '"app_id": "KORVEL"');
await waitFor(async () => (await invoke('read_file', { filePath: fixture.data })) !== loaded, 'A saved', 30000);
await click('#admin');
const save = await waitFor(enabledSave, 'Save enabled');
const box = JSON.parse(await steadyBox(save));
await invoke('write_file', { filePath: fixture.box, content: JSON.stringify(box) });
const toast = await waitFor(
  () => [...document.querySelectorAll('.toast')].find((e) => e.textContent.includes('another NEX changed it')),
  'the toast naming the changed file',
  20000,
);
return { toast: toast.textContent.trim(), saveEnabled: Boolean(enabledSave()) };
"""


def script(body, fixture):
    return "\n".join([*prelude(), f"const fixture = {json.dumps(fixture)};", COMMON,
                      f"return await (async () => {{ {body} }})();"])


def click_at(window, box):
    """A real pointer click (XTest) at the centre of a page box of the window."""
    x = int(box["left"] + box["width"] / 2)
    y = int(box["top"] + box["height"] / 2)
    subprocess.run(["xdotool", "windowactivate", "--sync", str(window)], capture_output=True)
    subprocess.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1"], check=True)


def test_a_save_does_not_replace_what_another_launcher_saved_since_the_load(binary):
    package = harness.new_package(binary)
    fixture = ADMIN_SAVE.package(package)
    fixture["loaded"] = os.path.join(package.root, "second-loaded")
    fixture["box"] = os.path.join(package.root, "second-save.json")
    second = Launcher(binary, script=script(SECOND, fixture), package=package)
    first = None
    try:
        first = Launcher(binary, script=script(FIRST, fixture), package=package)
        saved = first.result(timeout=60)
        assert saved["data"] == fixture["expected"]["data"], saved
        wait_until(lambda: os.path.exists(fixture["box"]), 30, "the second launcher's Save button")
        with open(fixture["box"], encoding="utf-8") as text:
            click_at(second.main_window(), json.load(text))
        outcome = second.result(timeout=40)
        assert outcome["toast"].startswith(f"The shared file {fixture['data']} was not saved: another NEX changed it"), \
            outcome
        assert outcome["saveEnabled"], "the second launcher's changes stay unsaved"
        with open(fixture["data"], encoding="utf-8") as data:
            assert data.read() == fixture["expected"]["data"], "data.json holds the first launcher's save"
        shot = os.environ.get("NEX_E2E_SHOTS")
        if shot:
            subprocess.run(["import", "-window", str(second.main_window()), os.path.join(shot, "two-launchers.png")])
        logs = [read(path) for path in second.log_files()]
        assert any("another NEX changed it since it was loaded" in log for log in logs), logs
    except AssertionError:
        for launcher in (first, second):
            if launcher:
                for line in launcher.console_lines():
                    print(f"       | {line}")
        raise
    finally:
        if first:
            first.stop(keep_package=True)
        second.stop()


if __name__ == "__main__":
    harness.main([test_a_save_does_not_replace_what_another_launcher_saved_since_the_load])
