"""The package of mapNoLayer.js: the picture map shown at start, and no layer."""
from package import default_config


def package(pkg):
    options = {**default_config()["layers_options"], "defaultLayer": "image"}
    pkg.shared_files(config={"layers": [], "layers_options": options})
    return {"noLayerTitle": "No background image is defined for the image map"}
