"""The package of adminSave.js: the stores' golden pair, with the user running the launcher among
the administrators and a legacy application id on the first executable, which the load mends, so
the data is dirty at once. Every file the pair names is there."""
import copy
import json
import os

from package import user_name

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "js", "tests", "stores", "golden")


def read(name):
    with open(os.path.join(GOLDEN, name), encoding="utf-8") as golden:
        return golden.read()


def as_file(content):
    return json.dumps(content, indent="\t", ensure_ascii=False)


def package(pkg):
    config = json.loads(read("config.json"))
    config["admins"].append(user_name())
    data = json.loads(read("data.json"))
    legacy = copy.deepcopy(data)
    legacy["executables"][0]["app_id"] = "KORVEL"
    pkg.shared_files(config=config, data=legacy)
    pkg.executable("KORVEL/4.2.1/Korvel.exe", "KV", "Korvel", "4.2.1.0")
    pkg.executable("OSTREL/3.2.0.1/Ostrel.exe", "OL", "Ostrel", "3.2.0.1")
    pkg.executable("KORVEL_MANAGER/1.0.3/KorvelManager.exe", "KVM", "KORVEL_MANAGER", "1.0.3")
    pkg.project("Lyon", "KVP", name="Lyon depot")
    pkg.project("Tokyo", "XML", name="Tokyo tower")
    for folder, name in (("icons", "marker.png"), ("popup", "welcome.png"), ("layers", "plan.png")):
        pkg.picture(os.path.join(pkg.public, folder), name, 32, 24)
    files = {name: os.path.join(pkg.public, "config", f"{name}.json") for name in ("config", "data")}
    return {**files, "expected": {"config": as_file(config), "data": read("data.json")}}
