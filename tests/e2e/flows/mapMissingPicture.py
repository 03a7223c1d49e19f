"""The package of mapMissingPicture.js: the picture map shown at start, its picture missing."""
import os

from package import default_config


def package(pkg):
    picture = os.path.join(pkg.public, "layers", "gone.png")
    options = {**default_config()["layers_options"], "defaultLayer": "image"}
    pkg.shared_files(config={"layers": [pkg.layer_entry(picture, 800, 600)], "layers_options": options})
    return {"picture": picture}
