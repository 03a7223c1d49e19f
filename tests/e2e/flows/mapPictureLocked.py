"""The package of mapPictureLocked.js: mapPicture.js's, with pan and zoom not allowed and no
clustering on the picture map."""
import importlib.util
import os

found = importlib.util.spec_from_file_location("mapPicture", os.path.join(os.path.dirname(__file__), "mapPicture.py"))
picture = importlib.util.module_from_spec(found)
found.loader.exec_module(picture)


def package(pkg):
    return picture.package(pkg, control=False, cluster=0)
