#!/usr/bin/env python3
"""Fifty launches at once of one executable on the test "network" folder, through nex-bridge:
exactly one copy into the cache, every program started from a complete cache folder (the stand-in
checks its folder against its manifest), the progress events of the copy well-formed, and the
pool's commands answered while the fifty programs still run.

    bridge_concurrent_launches.py NEX_BRIDGE STAND_IN
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "fixtures"))
from package import Package  # noqa: E402

BRIDGE, STAND_IN = sys.argv[1:3]
LAUNCHES = 50
POOL_COMMANDS = 20
HOLD_MS = 3000  # how long each started program runs


class ConcurrentLaunches(unittest.TestCase):
    def test_fifty_launches_make_one_copy_and_start_from_it(self):
        with tempfile.TemporaryDirectory() as root:
            pkg = Package(root, stand_in=STAND_IN)
            # Enough bytes that the copy spans several progress periods.
            exe = pkg.executable("Farnex/2.0/Farnex.exe", "FX", "Farnex", "2.0", network=True,
                                 files={f"data/part{i}.bin": 6 << 20 for i in range(12)} | {"logs/old.txt": "x"})
            pkg.manifest(exe)
            launch = {"cmd": "open_project",
                      "args": {"projectPath": pkg.projects, "exec": {"diskpath": exe, "app_id": "FX", "version": "2.0"},
                               "showStartup": False, "create": False}}
            lines = [{"id": f"launch {i}", **launch} for i in range(LAUNCHES)]
            lines += [{"id": f"pool {i}", "cmd": "check_path_exist", "args": {"filePath": exe}}
                      for i in range(POOL_COMMANDS)]
            run = subprocess.run([BRIDGE, "--exe", os.path.join(pkg.app, "nex")],
                                 input="".join(json.dumps(line) + "\n" for line in lines), capture_output=True,
                                 text=True, timeout=120,
                                 env={**pkg.env(os.environ), "NEX_STAND_IN_HOLD_MS": str(HOLD_MS)})
            self.assertEqual(run.returncode, 0, run.stderr)
            out = [json.loads(line) for line in run.stdout.splitlines()]

            answers = [line for line in out if "id" in line]
            self.assertEqual(sorted(line["id"] for line in answers), sorted(line["id"] for line in lines))
            # The pool is never held by a running program: its answers come before any launch's.
            order = [line["id"].split()[0] for line in answers]
            self.assertEqual(order[:POOL_COMMANDS], ["pool"] * POOL_COMMANDS, order)
            self.assertTrue(all(line["value"] is True for line in answers if line["id"].startswith("pool")))

            cache = os.path.join(pkg.localappdata, "Temp", "VQR")
            self.assertEqual(len(os.listdir(cache)), 1, os.listdir(cache))  # one folder, no partial copy left
            cached_exe = os.path.join(cache, os.listdir(cache)[0], "Farnex.exe")
            with open(os.path.join(root, "launches.log"), encoding="utf-8") as log:
                started = [json.loads(line) for line in log]
            self.assertEqual(len(started), LAUNCHES)
            self.assertEqual({(s["exe"], s.get("complete")) for s in started}, {(cached_exe, True)})

            messages = [line["payload"] for line in out if line.get("event") == "display_backend_log"]
            self.assertEqual([m["log_type"] for m in messages], ["LOG", "INFO"], messages)
            progress = [line["payload"] for line in out if line.get("event") == "network_launch_progress"]
            self.assertTrue(all(list(p) == ["exec_version", "progress"] and p["exec_version"] == "2.0"
                                for p in progress), progress)
            values = [p["progress"] for p in progress]
            self.assertEqual(values[-1], 100)
            self.assertEqual(values.count(100), 1, values)
            self.assertTrue(all(0 < a < b for a, b in zip(values, values[1:])), values)


OSTREL_ROUNDS = 20
OSTREL_LAUNCHES = 3


class ConcurrentOstrelLaunches(unittest.TestCase):
    def test_launches_at_once_without_a_configuration_folder_each_find_the_whole_libraries_tree(self):
        for round_ in range(OSTREL_ROUNDS):
            with self.subTest(round=round_), tempfile.TemporaryDirectory() as root:
                pkg = Package(root, stand_in=STAND_IN)
                pkg.libraries({"libraries.cfg": "LIB::1\n", "symbols/roads.sym": "R" * 4096,
                               **{f"fonts/font{i}.ttf": "F" * 2048 for i in range(30)}})
                exe = pkg.executable("Ostrel/3.1/Ostrel.exe", "OL", "Ostrel", "3.1.0")
                launch = {"cmd": "open_project",
                          "args": {"projectPath": pkg.projects,
                                   "exec": {"diskpath": exe, "app_id": "OL", "version": "3.1.0"},
                                   "showStartup": False, "create": False}}
                run = subprocess.run([BRIDGE, "--exe", os.path.join(pkg.app, "nex")],
                                     input="".join(json.dumps({"id": i, **launch}) + "\n"
                                                   for i in range(OSTREL_LAUNCHES)),
                                     capture_output=True, text=True, timeout=60, env=pkg.env(os.environ))
                self.assertEqual(run.returncode, 0, run.stderr)
                config = os.path.join(pkg.public, "execs_config", "OSTREL", "default")
                with open(os.path.join(root, "launches.log"), encoding="utf-8") as log:
                    started = [json.loads(line) for line in log]
                self.assertEqual(len(started), OSTREL_LAUNCHES)
                for s in started:
                    self.assertEqual(s["args"][2:], ["-c", config], s)
                    self.assertTrue(s["config_complete"], s)
                self.assertTrue(os.path.isfile(os.path.join(config, "symbols", "roads.sym")))
                self.assertEqual([n for n in os.listdir(os.path.dirname(config))], ["default"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
