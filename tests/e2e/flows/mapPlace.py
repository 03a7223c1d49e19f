"""The package of mapPlace.js: one project with a position on each map kind; the user running it is
an administrator."""
import os

from package import user_name


def package(pkg):
    lyon = pkg.project("Lyon", "KVP", name="Lyon")
    before = [10.0, 20.0]
    image = {"type": "image", "coordinates": [120, 45]}
    positions = [{"type": "geographic", "coordinates": before}, image]
    pkg.shared_files(config={"admins": [user_name()]},
                     data={"projects": [pkg.project_entry(lyon, "Lyon", positions=positions)]})
    return {"data": os.path.join(pkg.public, "config", "data.json"), "before": before, "image": image}
