#!/usr/bin/env python3
"""Kiosk mode of the main window: full screen on the flag, closing and minimising refused, F11
switching it off and on."""
import subprocess
import time

import harness
from harness import Launcher, wait_until


def assert_kiosk(launcher, window):
    wait_until(lambda: harness.is_fullscreen(window), 10, "_NET_WM_STATE_FULLSCREEN")
    wait_until(lambda: harness.inner_size(window) == harness.SCREEN, 10,
               f"the window to cover the screen, not {harness.inner_size(window)}")
    subprocess.run(["wmctrl", "-i", "-c", hex(window)], check=True)
    subprocess.run(["xdotool", "windowminimize", str(window)], check=True)
    time.sleep(1.5)
    assert launcher.process.poll() is None, "the launcher ended on a close request"
    assert window in launcher.windows(), "the main window went away"
    assert "_NET_WM_STATE_HIDDEN" not in harness.net_state(window), "the window stayed minimised"
    assert harness.is_fullscreen(window)


def assert_windowed(window):
    wait_until(lambda: not harness.is_fullscreen(window), 10, "the window to leave full screen")
    wait_until(lambda: harness.inner_size(window) == (800, 600), 10,
               f"the windowed size back, not {harness.inner_size(window)}")


def test_kiosk_flag_shows_main_full_screen_and_refuses_closing(binary):
    for flag in ("--kiosk", "-k"):
        launcher = Launcher(binary, [flag])
        try:
            assert_kiosk(launcher, launcher.main_window())
        finally:
            launcher.stop()


ROOT_DRAWN = """
while (!document.querySelector('main')) await new Promise((resolve) => setTimeout(resolve, 50));
return true;
"""


def test_f11_switches_kiosk_mode_off_and_on(binary):
    # F11 is the root component's: wait until it is drawn, or a loaded machine loses the first key.
    launcher = Launcher(binary, ["--kiosk"], script=ROOT_DRAWN)
    try:
        window = launcher.main_window()
        launcher.result()
        wait_until(lambda: harness.is_fullscreen(window), 10, "kiosk mode at start")
        harness.key(window, "F11")
        assert_windowed(window)
        harness.key(window, "F11")
        assert_kiosk(launcher, window)
        harness.key(window, "F11")
        assert_windowed(window)
        subprocess.run(["wmctrl", "-i", "-c", hex(window)], check=True)
        assert launcher.ended(10), "a windowed main window did not close"
        assert launcher.process.returncode == 0, launcher.process.returncode
    finally:
        launcher.stop()


def test_the_pages_read_the_intended_kiosk_state_at_load(binary):
    for args, expected in ((["--kiosk"], True), ([], False)):
        launcher = Launcher(binary, args, script="return await window.__NEX__.core.invoke('is_kiosk');")
        try:
            assert launcher.result() is expected, f"{args}: is_kiosk at load"
        finally:
            launcher.stop()


if __name__ == "__main__":
    harness.main([test_kiosk_flag_shows_main_full_screen_and_refuses_closing,
                  test_f11_switches_kiosk_mode_off_and_on,
                  test_the_pages_read_the_intended_kiosk_state_at_load])
