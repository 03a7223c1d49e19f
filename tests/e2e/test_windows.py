#!/usr/bin/env python3
"""Start-up of the real launcher: the log file with its environment block, the main window shown
at its size with the splash window gone, and a page drawn in it, the map's tiles among it."""
import re
import sys

import harness
from harness import Launcher, wait_until
from tile_server import TILE_COLOUR


def test_start_writes_one_log_file_with_the_environment_block(binary):
    launcher = Launcher(binary)
    try:
        launcher.line(("Done initializing.",))
        text = wait_until(lambda: launcher.log_files() and "ARCH :: " in launcher.log_text() and launcher.log_text(),
                          10, "the environment block")
        assert len(launcher.log_files()) == 1, launcher.log_files()
        assert "NEX-BRENMAR_VERSION :: 2.4.0\n" in text, text
        assert f"EXECUTABLE_PATH :: {launcher.app}\n" in text, text
        for name in ("USER_NAME", "COMPUTER_NAME", "DISTRIBUTION", "ARCH"):
            assert re.search(rf"^{name} :: .+$", text, re.M), f"{name} missing from {text!r}"
    finally:
        launcher.stop()


def test_main_window_is_shown_at_its_size_and_the_splash_is_gone(binary):
    launcher = Launcher(binary)
    try:
        window = launcher.main_window()
        wait_until(lambda: harness.inner_size(window) == (800, 600), 10,
                   f"an inner size of 800 x 600, not {harness.inner_size(window)}")
        wait_until(lambda: launcher.windows() == [window], 10,
                   f"the splash window to close; windows {launcher.windows()}")
        assert not harness.is_fullscreen(window)
    finally:
        launcher.stop()


def test_the_page_is_drawn(binary):
    launcher = Launcher(binary)
    try:
        window = launcher.main_window()
        launcher.line(("nex-test: loaded app://nex/index.html",))
        colours = wait_until(lambda: (n := harness.colours_in_screenshot(window, launcher.root)) > 1 and n,
                             10, "a screenshot with more than one colour")
        assert colours > 1
    finally:
        launcher.stop()


def test_the_map_draws_its_tiles_at_start(binary):
    # On screen, not only in the page's tree: the window's pixels show the tiles' colour.
    launcher = Launcher(binary)
    try:
        window = launcher.main_window()
        launcher.line(("nex-test: loaded app://nex/index.html",))
        wait_until(lambda: harness.colour_share(window, TILE_COLOUR) > 0.1, 20,
                   "a tenth of the window in the tiles' colour")
    finally:
        launcher.stop()


def test_help_version_and_refused_options_start_normally_without_kiosk(binary):
    for args in (["--help"], ["--version"], ["--kiosk", "-k"], ["--kiosk=true"], ["--unknown"]):
        launcher = Launcher(binary, args)
        try:
            window = launcher.main_window()
            launcher.line(("Done initializing.",))
            wait_until(lambda: harness.inner_size(window) == (800, 600), 10,
                       f"{args}: an inner size of 800 x 600, not {harness.inner_size(window)}")
            assert not harness.is_fullscreen(window), args
            assert launcher.process.poll() is None, f"{args}: the launcher ended"
            printed = [line for line in launcher.lines if not line.startswith("nex-test: ")]
            assert printed == ["Initializing...", "Done initializing."], f"{args}: {printed}"
        finally:
            launcher.stop()
        errors = "\n".join(launcher.errors)
        assert "Use 'kiosk'" not in errors and "2.4.0" not in errors, f"{args}: {errors}"


if __name__ == "__main__":
    harness.main([test_start_writes_one_log_file_with_the_environment_block,
                  test_main_window_is_shown_at_its_size_and_the_splash_is_gone,
                  test_the_page_is_drawn,
                  test_the_map_draws_its_tiles_at_start,
                  test_help_version_and_refused_options_start_normally_without_kiosk])
