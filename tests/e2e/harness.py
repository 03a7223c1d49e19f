"""The launcher under Xvfb in a temporary package tree, and the X tools that look at its windows.

Each test runs inside its own `xvfb-run` session (see ./run) and starts a window manager first:
without one, full screen never resizes a window.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "fixtures"))
from package import Package  # noqa: E402
from tile_server import TileServer  # noqa: E402

SCREEN = (1280, 1024)


def start_window_manager(attempts=3, timeout=60):
    """Starts openbox and waits until it answers; on a loaded machine it can take long to come up,
    or exit before it did, so it is started again a few times before the run gives up."""
    for attempt in range(1, attempts + 1):
        log = tempfile.TemporaryFile()
        wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=log)
        deadline = time.monotonic() + timeout
        while wm.poll() is None and time.monotonic() < deadline:
            if subprocess.run(["wmctrl", "-m"], capture_output=True).returncode == 0:
                return wm
            time.sleep(0.2)
        wm.kill()
        wm.wait()
        log.seek(0)
        said = log.read().decode(errors="replace").strip()
        print(f"  the window manager did not start (attempt {attempt}): {said or 'no output'}", flush=True)
    raise AssertionError("timed out: the window manager did not start")


def wait_until(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out: {what}")
        time.sleep(0.1)


def tool(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout


def new_package(binary):
    """A fresh package tree in a temporary folder, with the stand-in program built beside `binary`."""
    return Package(tempfile.mkdtemp(prefix="nex-e2e-"), stand_in=os.path.join(os.path.dirname(binary), "nex-stand-in"))


class Launcher:
    """The built launcher installed in a package tree (`package`, else a fresh one), which it
    removes when stopped. Standard output and standard error are collected line by line. `script`, the page script for
    the test hook, may be a function of the tree's root (to prepare files there first); with `every_load` it runs
    again after each reload (see `results`)."""

    def __init__(self, binary, args=(), script=None, package=None, every_load=False):
        self.package = package or new_package(binary)
        self.root = self.package.root
        self.app = self.package.app
        self.appdata = self.package.appdata
        self.exe = self.package.install(binary)
        env = self.package.env(os.environ)
        env.pop("NEX_TEST_SCRIPT", None)
        env.pop("NEX_TEST_SCRIPT_EVERY_LOAD", None)
        if callable(script):
            script = script(self.root)
        if script is not None:
            # One file per launcher: two launchers may run on one package at once.
            handle, path = tempfile.mkstemp(prefix="probe-", suffix=".js", dir=self.root)
            with os.fdopen(handle, "w", encoding="utf-8") as out:
                out.write(script)
            env["NEX_TEST_SCRIPT"] = path
            if every_load:
                env["NEX_TEST_SCRIPT_EVERY_LOAD"] = "1"
        self.lines = []   # standard output
        self.errors = []  # standard error, where the webview also writes the pages' console lines
        self.changed = threading.Condition()
        self.process = subprocess.Popen([self.exe, *args], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, errors="replace")
        self.collectors = [threading.Thread(target=self._collect, args=(stream, lines), daemon=True)
                           for stream, lines in ((self.process.stdout, self.lines), (self.process.stderr, self.errors))]
        for collector in self.collectors:
            collector.start()

    def _collect(self, stream, lines):
        for line in stream:
            with self.changed:
                lines.append(line.rstrip("\n"))
                self.changed.notify_all()

    def console_lines(self):
        """The pages' console lines so far."""
        with self.changed:
            return [line for line in self.errors if line.startswith("CONSOLE ")]

    def line(self, prefixes, timeout=20):
        """The first output line that starts with one of `prefixes`."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for line in self.lines:
                    if line.startswith(prefixes):
                        return line
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise AssertionError(f"no output line {prefixes!r}; got {self.lines}")
                self.changed.wait(0.2)

    def result(self, timeout=30):
        """The JSON value that the test hook printed for NEX_TEST_SCRIPT."""
        line = self.line(("nex-test: result ", "nex-test: error "), timeout)
        if line.startswith("nex-test: error "):
            raise AssertionError(f"page script failed: {line}")
        return json.loads(line[len("nex-test: result "):])

    def results(self, count, timeout=30):
        """The first `count` outcomes of the test hook's script, one per load: each its JSON value, or the text of
        its error."""
        prefixes = ("nex-test: result ", "nex-test: error ")
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                lines = [line for line in self.lines if line.startswith(prefixes)]
                if len(lines) >= count:
                    return [json.loads(line[len(prefixes[0]):]) if line.startswith(prefixes[0]) else line
                            for line in lines[:count]]
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise AssertionError(f"{len(lines)} of {count} script outcomes; got {self.lines}")
                self.changed.wait(0.2)

    def windows(self):
        """Identifiers of the mapped windows of this process."""
        found = []
        for line in tool("wmctrl", "-l", "-p").splitlines():
            parts = line.split(None, 4)
            if len(parts) >= 3 and parts[2] == str(self.process.pid):
                found.append(int(parts[0], 16))
        return found

    def main_window(self, timeout=20):
        def titled():
            for window in self.windows():
                if title(window) == "NEX Brenmar":
                    return window
            return None
        return wait_until(titled, timeout, "a window titled NEX Brenmar")

    def log_files(self):
        folder = os.path.join(self.appdata, "VQR", "NEX", "logs")
        if not os.path.isdir(folder):
            return []
        return [os.path.join(folder, name) for name in sorted(os.listdir(folder))]

    def log_text(self):
        files = self.log_files()
        assert len(files) == 1, f"expected one log file, found {files}"
        with open(files[0], encoding="utf-8", errors="replace") as log:
            return log.read()

    def ended(self, timeout):
        try:
            self.process.wait(timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    def stop(self, keep_package=False):
        """Ends the launcher and removes its package tree, unless `keep_package` (a restart follows)."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for collector in self.collectors:  # what the process wrote before it ended
            collector.join(5)
        if not keep_package:
            shutil.rmtree(self.root, ignore_errors=True)


def active_dialog(launcher, timeout):
    """The launcher's next window beside its main window, once shown, activated for key presses."""
    main = launcher.main_window(timeout)
    dialog = wait_until(lambda: next((w for w in launcher.windows() if w != main), None), timeout,
                        "a dialog of the launcher")
    subprocess.run(["xdotool", "windowactivate", "--sync", str(dialog)], capture_output=True)
    return dialog


def answer_dialog(launcher, keys, typed=None, location=False, first=(), timeout=20):
    """Answers the next dialog of `launcher` as a user would: activates it, presses the keys of
    `first`, opens the location entry (`location`, for an open dialog), types `typed` when given,
    then presses `keys` until the dialog closes, since a press can pass while a file chooser still
    reads the typed path or completes it."""
    dialog = active_dialog(launcher, timeout)
    for step in [*first, *(["ctrl+l"] if location else [])]:
        subprocess.run(["xdotool", "key", step], check=True)
        time.sleep(0.5)
    if typed:
        # A chooser opens its location field at the first key: keys typed while it appears are
        # lost, so the rest follows once it is there.
        subprocess.run(["xdotool", "type", typed[:1]], check=True)
        time.sleep(0.5)
        subprocess.run(["xdotool", "type", "--delay", "30", typed[1:]], check=True)
    for _ in range(10):
        subprocess.run(["xdotool", "key", *keys], check=True)
        try:
            return wait_until(lambda: dialog not in launcher.windows(), 2, "the dialog to close")
        except AssertionError:
            continue
    raise AssertionError(f"the dialog stayed open after {' '.join(keys)}")


def title(window):
    out = tool("xprop", "-id", str(window), "_NET_WM_NAME")
    return out.split("=", 1)[1].strip().strip('"') if "=" in out else None


def inner_size(window):
    values = {}
    for line in tool("xwininfo", "-id", str(window)).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return int(values.get("Width", 0)), int(values.get("Height", 0))


def net_state(window):
    return tool("xprop", "-id", str(window), "_NET_WM_STATE")


def is_fullscreen(window):
    return "_NET_WM_STATE_FULLSCREEN" in net_state(window)


def key(window, name):
    subprocess.run(["xdotool", "windowactivate", "--sync", str(window)], capture_output=True)
    # Real key events to the focused window (events sent with --window are synthetic).
    subprocess.run(["xdotool", "key", name], check=True)


def choose_in_file_dialog(launcher, folder, timeout=20):
    """Answers the launcher's next folder dialog with `folder`, typed into its location field as
    a user does: the dialog opens on its recent files, where a typed path is not taken, so it goes
    home first; the path then opens the folder, and Return selects it."""
    answer_dialog(launcher, ["Return"], typed=os.path.join(folder, ""), location=True, first=["alt+Home"],
                  timeout=timeout)


def colours_in_screenshot(window, folder):
    shot = os.path.join(folder, "window.png")
    subprocess.run(["import", "-window", str(window), shot], check=True, capture_output=True)
    return int(tool("identify", "-format", "%k", shot).strip() or 0)


def colour_share(window, rgb):
    """The share of the window's pixels that have exactly the colour `rgb`, from a screenshot in
    binary PPM (a short text head, then three bytes a pixel)."""
    shot = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    head = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", shot)
    width, height, pixels = int(head[1]), int(head[2]), shot[head.end():]
    wanted = bytes(rgb)
    found = sum(pixels[i:i + 3] == wanted for i in range(0, 3 * width * height, 3))
    return found / (width * height)


def main(tests):
    """Runs the given test functions (each takes the launcher binary); exit status 1 on failure."""
    binary = sys.argv[1]
    wm = start_window_manager()
    # Every launcher of the run takes its map tiles from here, never from the internet.
    tiles = TileServer()
    os.environ["NEX_TEST_TILE_URL"] = tiles.template
    failed = 0
    try:
        for test in tests:
            try:
                test(binary)
                print(f"  ok   {test.__name__}")
            except Exception as error:  # report and go on with the next test
                failed += 1
                print(f"  FAIL {test.__name__}: {error}")
    finally:
        tiles.close()
        wm.kill()
    print(f"{len(tests) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
