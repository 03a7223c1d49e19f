"""What a page flow asks of the real window: a window size, real pointer input (XTest through
xdotool) at the screen position of a point the page names in its own client coordinates, real
key presses, and a screenshot.

The page writes one console line "nex-harness: {JSON}" per request, with an `id`; the answer is
written as the file `ID.json` in the answers folder, which the page reads back (see
flows/prelude_window.js). The folder's name reaches the page in the flow's script.
"""
import json
import os
import subprocess
import threading
import time

import harness

MARK = "nex-harness: "
START_SIZE = (800, 600)
# Between two pointer moves of a drag: the webview starts its drag and follows the pointer.
DRAG_STEP_SECONDS = 0.03
DRAG_STEPS = 12


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True)


def client_origin(window):
    """The screen position of the window's client area, where the webview starts."""
    values = {}
    for line in harness.tool("xwininfo", "-id", str(window)).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])


def set_window_state(window, state):
    """Maximises or restores the window and waits for its new size; answers that size."""
    change = "add" if state == "maximised" else "remove"
    before = harness.inner_size(window)
    subprocess.run(["wmctrl", "-i", "-r", str(window), "-b", f"{change},maximized_vert,maximized_horz"], check=True)
    if state == "maximised":
        size = harness.wait_until(lambda: (s := harness.inner_size(window)) != before and s, 10,
                                  "the window maximised")
    else:
        size = harness.wait_until(lambda: (s := harness.inner_size(window)) == START_SIZE and s, 10,
                                  f"the window back at {START_SIZE}")
    return {"width": size[0], "height": size[1]}


def move(origin, point):
    target = (origin[0] + round(point[0]), origin[1] + round(point[1]))
    # A move with --sync to where the pointer already is waits for a motion that never comes.
    if pointer_location() != target:
        xdotool("mousemove", "--sync", *target)


def pointer_location():
    shown = dict(item.split(":", 1) for item in harness.tool("xdotool", "getmouselocation").split())
    return int(shown["x"]), int(shown["y"])


def steps_between(start, end, count):
    return [(start[0] + (end[0] - start[0]) * i / count, start[1] + (end[1] - start[1]) * i / count)
            for i in range(1, count + 1)]


def pointer(window, action):
    """One pointer action; points are the page's client coordinates."""
    origin = client_origin(window)
    kind = action["kind"]
    if kind == "move":
        move(origin, action["at"])
    elif kind == "click":
        move(origin, action["at"])
        xdotool("click", action.get("button", 1))
    elif kind == "wheel":
        move(origin, action["at"])
        clicks = action["clicks"]
        xdotool("click", "--repeat", abs(clicks), "--delay", 40, 5 if clicks > 0 else 4)
    elif kind == "drag":
        start, end = action["from"], action["to"]
        move(origin, start)
        xdotool("mousedown", 1)
        # Past the drag threshold first, slowly: the webview decides to start a drag on its own.
        for point in steps_between(start, (start[0] + 12, start[1] + 12), 4):
            move(origin, point)
            time.sleep(DRAG_STEP_SECONDS * 3)
        for point in steps_between((start[0] + 12, start[1] + 12), end, DRAG_STEPS):
            move(origin, point)
            time.sleep(DRAG_STEP_SECONDS)
        time.sleep(action.get("hold", 0) / 1000)
        move(origin, (end[0] + 1, end[1]))  # one more move over the target after the hold
        time.sleep(DRAG_STEP_SECONDS * 3)
        xdotool("mouseup", 1)
    else:
        raise ValueError(f"unknown pointer action {kind!r}")
    return None


class PageRequests:
    """Answers a launch's page requests until stopped; `error` holds what went wrong."""

    def __init__(self, launcher, folder):
        self.launcher = launcher
        self.folder = folder
        self.error = None
        self.stopping = False
        os.makedirs(folder, exist_ok=True)
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def stop(self):
        self.stopping = True
        self.thread.join(5)

    def _requests(self):
        """Waits for console lines and yields each new request."""
        seen = 0
        while not self.stopping and self.launcher.process.poll() is None:
            with self.launcher.changed:
                lines = self.launcher.errors[seen:]
                seen = len(self.launcher.errors)
                if not lines:
                    self.launcher.changed.wait(0.2)
            for line in lines:
                at = line.find(MARK)
                if line.startswith("CONSOLE ") and at >= 0:
                    yield json.loads(line[at + len(MARK):])

    def _run(self):
        for request in self._requests():
            try:
                answer = {"ok": True, "value": self._answer(request)}
            except Exception as error:  # the page reports it in the flow's failure
                answer = {"ok": False, "error": str(error)}
            path = os.path.join(self.folder, f"{request['id']}.json")
            with open(path + ".part", "w", encoding="utf-8") as out:
                json.dump(answer, out)
            os.replace(path + ".part", path)

    def _answer(self, request):
        window = self.launcher.main_window()
        if request["op"] == "window":
            return set_window_state(window, request["state"])
        if request["op"] == "pointer":
            return pointer(window, request["action"])
        if request["op"] == "key":
            return harness.key(window, request["name"])
        if request["op"] == "screenshot":
            os.makedirs(os.path.dirname(request["path"]), exist_ok=True)
            subprocess.run(["import", "-window", str(window), request["path"]], check=True, capture_output=True)
            return None
        raise ValueError(f"unknown request {request['op']!r}")
