#!/usr/bin/env python3
"""Page flows in the real window: every `async function test_*` of tests/e2e/flows/*.js runs on a
package of its own, after the shared prelude, through the launcher's test hook. A flow file NAME.js
may have NAME.py beside it, whose `package(pkg)` fills the package and answers the value the flow
sees as `fixture`, and `dialogs(launcher, fixture)`, run beside the flow, which answers the dialogs
the flow opens (harness.answer_dialog). A test `test_NAME` followed by `async function
restarted_test_NAME` runs that function in a second launch on the same package, once the first has
passed. The files prelude*.js come first, in name order; the page's requests to the harness (window
size, real pointer input) are answered beside every launch (page_requests.py). The page's console
lines are printed for a flow that fails."""
import importlib.util
import json
import os
import re
import sys
import threading

import harness
from harness import Launcher
from page_requests import PageRequests

FLOWS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flows")
PRELUDE = re.compile(r"^prelude.*\.js$")
TEST_FUNCTION = re.compile(r"^async function (test_\w+)\s*\(", re.MULTILINE)
TEST_TIMEOUT_MS = 30000


def read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def recipe(flow):
    """The flow's Python module, if it has one."""
    path = flow[:-len(".js")] + ".py"
    if not os.path.exists(path):
        return None
    found = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


class DialogAnswers:
    """The module's `dialogs` answering beside one launch; `check` raises what went wrong there."""

    def __init__(self, answer, launcher, fixture):
        self.error = None
        self.thread = threading.Thread(target=self._run, args=(answer, launcher, fixture), daemon=True)
        self.thread.start()

    def _run(self, answer, launcher, fixture):
        try:
            answer(launcher, fixture)
        except Exception as error:  # reported with the flow's outcome
            self.error = error

    def check(self):
        self.thread.join(5)
        if self.error:
            raise AssertionError(f"answering the dialogs: {self.error}")

    def why(self):
        """What went wrong answering, as a sentence to add to a failed flow's error; waits for a
        dialog the answering may still be waiting on."""
        self.thread.join(25)
        return f"; answering the dialogs: {self.error}" if self.error else ""


def prelude():
    return [read(os.path.join(FLOWS, name)) for name in sorted(os.listdir(FLOWS)) if PRELUDE.match(name)]


def run_launch(binary, package, source, fixture, name, dialogs, keep_package):
    """One launch running the flow function `name`; raises when it fails."""
    answers_folder = os.path.join(package.root, f"harness-answers-{name}")
    script = "\n".join([*prelude(), f"const harnessAnswers = {json.dumps(answers_folder)};",
                        f"const fixture = {json.dumps(fixture)};", source,
                        f"return await runFlowTest({name}, {TEST_TIMEOUT_MS});"])
    launcher = Launcher(binary, script=script, package=package)
    requests = PageRequests(launcher, answers_folder)
    answers = DialogAnswers(dialogs, launcher, fixture) if dialogs else None
    passed = False
    try:
        try:
            outcome = launcher.result(timeout=TEST_TIMEOUT_MS / 1000 + 30)
        except AssertionError:
            print_console(launcher)
            raise
        if not outcome["ok"]:
            print_console(launcher)
            raise AssertionError(outcome["error"] + (answers.why() if answers else ""))
        if answers:
            answers.check()
        passed = True
    finally:
        launcher.stop(keep_package=keep_package and passed)
        requests.stop()


def flow_test(flow, source, module, name):
    restarted = f"restarted_{name}"
    restarts = re.search(rf"^async function {restarted}\s*\(", source, re.MULTILINE) is not None

    def run(binary):
        package = harness.new_package(binary)
        fixture = module.package(package) if module else None
        dialogs = getattr(module, "dialogs", None)
        run_launch(binary, package, source, fixture, name, dialogs, keep_package=restarts)
        if restarts:
            run_launch(binary, package, source, fixture, restarted, None, keep_package=False)
    run.__name__ = f"{os.path.basename(flow)[:-3]}.{name}"
    return run


def print_console(launcher):
    for line in launcher.console_lines():
        print(f"       | {line}")


def flow_tests(only=None):
    """The tests of every flow file, or only of the flow file named `only` (without ".js")."""
    tests = []
    for file_name in sorted(os.listdir(FLOWS)):
        if not file_name.endswith(".js") or PRELUDE.match(file_name):
            continue
        if only is not None and file_name != f"{only}.js":
            continue
        flow = os.path.join(FLOWS, file_name)
        source = read(flow)
        module = recipe(flow)
        tests += [flow_test(flow, source, module, name) for name in TEST_FUNCTION.findall(source)]
    return tests


if __name__ == "__main__":
    tests = flow_tests(sys.argv[2] if len(sys.argv) > 2 else None)
    if not tests:
        sys.exit("no page flow found")
    harness.main(tests)
