"""The package of shell.js: shared files that show the project column beside the map, for a user
who is not among the administrators."""


def package(pkg):
    pkg.shared_files(config={"admins": ["someone else"]})
    return None
