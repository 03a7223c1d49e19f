"""The package of csvPreview.js: an administrator with no projects yet, and a CSV file of sixty
projects, which the open dialog is answered with."""
import os

from harness import answer_dialog
from package import user_name

CSV = "Imports/soixante.csv"


def package(pkg):
    entries = [pkg.project_entry(pkg.project(f"Lot/P{i:02d}", "KVP", name=f"P{i:02d}"), f"Projet {i:02d}",
                                 attributes={"lot": str(i % 3)}) for i in range(60)]
    pkg.projects_csv(CSV, entries)
    pkg.shared_files(config={"admins": [user_name()]}, data={"projects": [], "categories": []})
    return {"csv": os.path.join(pkg.root, CSV)}


def dialogs(launcher, fixture):
    answer_dialog(launcher, ["Return"], typed=fixture["csv"], location=True, timeout=60)
