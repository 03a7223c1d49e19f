"""The package of storesStrange.js: a data.json that is a named pipe, which no launcher writes to,
beside a config.json that lists the user among the administrators."""
import os

from package import user_name


def package(pkg):
    pkg.shared_files(config={"admins": [user_name()]})
    data = os.path.join(pkg.public, "config", "data.json")
    os.remove(data)
    os.mkfifo(data)
    return {"data": data}
