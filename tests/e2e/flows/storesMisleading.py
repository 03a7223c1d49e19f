"""The package of storesMisleading.js: shared files that are not what they seem. The user is an
administrator; data.json is a link whose target is gone. The second launch finds in its place a
data.json whose project has a category path of 7."""
import json
import os

from package import user_name


def package(pkg):
    pkg.shared_files(config={"admins": [user_name()]})
    data = os.path.join(pkg.public, "config", "data.json")
    os.remove(data)
    os.symlink(os.path.join(pkg.root, "gone", "data.json"), data)
    project = pkg.project_entry(pkg.project("P", "KVP", name="P"), "P", path=7)
    wrong = json.dumps({"version": "1.2", "executables": [], "projects": [project], "categories": []}, indent="\t")
    return {"data": data, "wrongTyped": wrong}
