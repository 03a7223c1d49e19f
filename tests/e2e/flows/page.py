"""The package of page.js: default shared files, a picture and two stand-in executables, one on the
test network folder."""
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as cmake:
        return re.search(r"project\(nex VERSION ([0-9.]+)", cmake.read()).group(1)


def package(pkg):
    pkg.shared_files()
    korvel = pkg.executable("Korvel/4.2.1/Korvel.exe", "KV", "Korvel", "4.2.1")
    farnex = pkg.executable("Farnex/1.4/Farnex.exe", "FX", "Farnex", "1.4.2", network=True)
    picture = pkg.picture(os.path.join(pkg.public, "layers"), "plan.png", 24, 16)
    return {"app": pkg.app, "version": project_version(), "versions": {"config": "2.5", "data": "1.2"},
            "picture": picture,
            "executables": [[pkg.stored_path(korvel), "Korvel", "4.2.1"], [farnex, "Farnex", "1.4.2"]]}
