"""The package of settings.js: the demo, whose user is an administrator, with its Korvel on disk that
no list names and its pictures. `dialogs` answers, in order, the removal's confirmation, the file
dialog of the new executable and that of the background picture."""
import os

from harness import answer_dialog
from package import DEMO_UNLISTED_EXECUTABLE, demo


def package(pkg):
    demo(pkg)
    new = os.path.join(pkg.executables, DEMO_UNLISTED_EXECUTABLE)
    background = os.path.join(pkg.root, "Images", "plan.png")
    return {
        "config": os.path.join(pkg.public, "config", "config.json"),
        "data": os.path.join(pkg.public, "config", "data.json"),
        "newExecutable": new,
        "newDiskpath": pkg.stored_path(new),
        "background": background,
        "layersFolder": os.path.join(pkg.public, "layers"),
    }


def dialogs(launcher, fixture):
    answer_dialog(launcher, ["alt+y"])
    answer_dialog(launcher, ["Return"], typed=fixture["newExecutable"])
    answer_dialog(launcher, ["Return"], typed=fixture["background"])
