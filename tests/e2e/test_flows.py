#!/usr/bin/env python3
"""Page flows in the real window: every `async function test_*` of tests/e2e/flows/*.js runs on a
package of its own, after the shared prelude, through the launcher's test hook. A flow file NAME.js
may have NAME.py beside it, whose `package(pkg)` fills the package and answers the value the flow
sees as `fixture`. The page's console lines are printed for a flow that fails. NEX_FLOWS (names of
flow files without .js, separated by commas) runs only those flows."""
import importlib.util
import json
import os
import re
import sys

import harness
from harness import Launcher

FLOWS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flows")
PRELUDE = "prelude.js"
TEST_FUNCTION = re.compile(r"^async function (test_\w+)\s*\(", re.MULTILINE)
TEST_TIMEOUT_MS = 30000


def read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def recipe(flow):
    """The `package` function of the flow's Python file, if it has one."""
    path = flow[:-len(".js")] + ".py"
    if not os.path.exists(path):
        return None
    found = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.package


def flow_test(flow, source, package_of, name):
    def run(binary):
        package = harness.new_package(binary)
        fixture = package_of(package) if package_of else None
        script = "\n".join([read(os.path.join(FLOWS, PRELUDE)), f"const fixture = {json.dumps(fixture)};",
                            source, f"return await runFlowTest({name}, {TEST_TIMEOUT_MS});"])
        launcher = Launcher(binary, script=script, package=package)
        try:
            try:
                outcome = launcher.result(timeout=TEST_TIMEOUT_MS / 1000 + 30)
            except AssertionError:
                print_console(launcher)
                raise
            if not outcome["ok"]:
                print_console(launcher)
                raise AssertionError(outcome["error"])
        finally:
            launcher.stop()
    run.__name__ = f"{os.path.basename(flow)[:-3]}.{name}"
    return run


def print_console(launcher):
    for line in launcher.console_lines():
        print(f"       | {line}")


def flow_tests():
    tests = []
    chosen = set(filter(None, os.environ.get("NEX_FLOWS", "").split(",")))
    for file_name in sorted(os.listdir(FLOWS)):
        if not file_name.endswith(".js") or file_name == PRELUDE:
            continue
        if chosen and file_name[:-len(".js")] not in chosen:
            continue
        flow = os.path.join(FLOWS, file_name)
        source = read(flow)
        package_of = recipe(flow)
        tests += [flow_test(flow, source, package_of, name) for name in TEST_FUNCTION.findall(source)]
    return tests


if __name__ == "__main__":
    tests = flow_tests()
    if not tests:
        sys.exit("no page flow found")
    harness.main(tests)
