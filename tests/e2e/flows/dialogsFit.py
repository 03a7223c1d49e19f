"""The package of dialogsFit.js: an administrator, a project with attributes (so the editor is tall)
in a category, Korvel Manager on disk to create projects with, and an empty folder to create one in,
which the folder dialog is answered with."""
import os

import harness
from package import user_name


def package(pkg):
    manager = pkg.executable("Korvel Manager/2.0.3/KorvelManager.exe", "KVM", "Korvel_Manager", "2.0.3")
    folder = pkg.project("Nord/Pont", "KVP", name="Pont")
    attributes = {"agence": "Agence Nord", "type": "Pont", "secteur": "Lille", "gestionnaire": "DIR Nord"}
    pkg.shared_files(config={"admins": [user_name()]},
                     data={"executables": [pkg.executable_entry(manager)],
                           "projects": [pkg.project_entry(folder, "Pont", path="Nord", attributes=attributes)],
                           "categories": ["Nord"]})
    empty = os.path.join(pkg.projects, "Nouveaux")
    os.makedirs(empty)
    return {"empty": empty}


def dialogs(launcher, fixture):
    harness.choose_in_file_dialog(launcher, fixture["empty"], timeout=60)
