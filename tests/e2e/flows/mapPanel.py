"""The package of mapPanel.js: the user running it is an administrator."""
import os

from package import user_name


def package(pkg):
    pkg.shared_files(config={"admins": [user_name()]})
    return {"config": os.path.join(pkg.public, "config", "config.json")}
