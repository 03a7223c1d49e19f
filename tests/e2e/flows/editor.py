"""The package of editor.js: two listed projects in two categories, a project folder not listed
yet, and the user running the launcher among the administrators. The folder dialog is answered
with that folder."""
import os

import harness
from package import user_name


def package(pkg):
    pont = pkg.project("Nord/Pont", "KVP", name="Pont")
    delta = pkg.project("Sud/Delta", "KVP", name="Delta")
    quai = pkg.project("Nord/Quai", "KVP", name="Quai", owner="Agence Nord")
    pkg.shared_files(config={"admins": [user_name()]},
                     data={"projects": [pkg.project_entry(pont, "Pont", path="Nord"),
                                        pkg.project_entry(delta, "Delta", path="Sud")],
                           "categories": ["Nord", "Sud"]})
    return {"data": os.path.join(pkg.public, "config", "data.json"), "folder": quai,
            "stored": {"pont": pkg.stored_path(pont), "quai": pkg.stored_path(quai)}}


def dialogs(launcher, fixture):
    harness.choose_in_file_dialog(launcher, fixture["folder"], timeout=60)
