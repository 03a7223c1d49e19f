#!/usr/bin/env python3
"""The page stores in the real window: the shared files of the package are loaded and the page
announces it with stores-ready."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "fixtures"))

import harness
from harness import Launcher, wait_until
from package import Package

# Waits for the page's stores-ready event; the pages are still in their load sequence when the
# test hook runs, so the listener is in place before the event.
PROBE = """
await new Promise((resolve, reject) => {
  document.body.addEventListener('stores-ready', resolve, { once: true });
  setTimeout(() => reject(new Error('no stores-ready within 20 s')), 20000);
});
return 'stores-ready';
"""


def test_the_shared_files_fill_the_stores(binary):
    def prepare(root):
        pkg = Package(root)
        folder = pkg.project("Nord/Pont", "KVP", name="Pont")
        pkg.shared_files(
            config={"views": {"Par agence": ["agence"]}, "views_options": {"defaultView": "Par agence"}},
            data={"executables": [{"app_id": "KV", "name": "", "diskpath": "<EXECUTABLES>/Korvel/gone.exe",
                                   "in_production": True}],
                  "projects": [pkg.project_entry(folder, "Pont", path="Nord", attributes={"agence": "Nord"})],
                  "categories": ["Nord"]})
        return PROBE

    launcher = Launcher(binary, script=prepare)
    try:
        assert launcher.result() == "stores-ready"
        # The data side ran on data.json's own records: its missing executable is reported.
        wait_until(lambda: "Following executable is not available : <EXECUTABLES>/Korvel/gone.exe"
                   in launcher.log_text(), 10, "the missing executable in the log")
        config = os.path.join(launcher.root, "NEX", "app", "public", "config", "config.json")
        with open(config, encoding="utf-8") as text:
            assert '"defaultView": "Par agence"' in text.read()
    finally:
        launcher.stop()


if __name__ == "__main__":
    harness.main([test_the_shared_files_fill_the_stores])
