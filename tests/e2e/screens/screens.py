#!/usr/bin/env python3
"""Screenshots of the demo's main screens (screens.js) in the real window, at 800 × 600 and
maximised, in English and in French: screens.py LAUNCHER FOLDER, inside an X session (scripts/screens)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness  # noqa: E402
from harness import answer_dialog  # noqa: E402
import test_flows  # noqa: E402
from package import DEMO_CSV, demo  # noqa: E402


# Many screens at two sizes take longer than one flow.
test_flows.TEST_TIMEOUT_MS = 240000


def screens(binary, folder):
    source = test_flows.read(os.path.join(os.path.dirname(os.path.abspath(__file__)), "screens.js"))
    for language in ("en", "fr"):
        package = harness.new_package(binary)
        demo(package)
        fixture = {"folder": folder, "language": language, "csv": os.path.join(package.root, DEMO_CSV)}
        test_flows.run_launch(binary, package, source, fixture, "test_screens", answer_csv, keep_package=False)


def answer_csv(launcher, fixture):
    """The demo's CSV file for the import preview, typed in the open dialog once the walk gets there."""
    answer_dialog(launcher, ["Return"], typed=fixture["csv"], location=True, timeout=test_flows.TEST_TIMEOUT_MS / 1000)


if __name__ == "__main__":
    binary, folder = sys.argv[1], os.path.abspath(sys.argv[2])

    def test_screens(launcher_binary):
        screens(launcher_binary, folder)
    sys.argv = sys.argv[:2]
    harness.main([test_screens])
