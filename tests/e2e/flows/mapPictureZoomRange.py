"""The package of mapPictureZoomRange.js: the picture map shown at start over a picture whose zoom
range at the window's own size differs from the one maximised, with a group of two projects
and one apart."""
import os

from package import default_config


def package(pkg):
    picture = pkg.picture(os.path.join(pkg.public, "layers"), "plan.png", 1600, 1000)
    options = {**default_config()["layers_options"], "defaultLayer": "image"}
    entries = [pkg.project_entry(pkg.project(name, "KVP", name=name), name,
                                 positions=[{"type": "image", "coordinates": point}])
               for name, point in {"Echo": [700, 300], "Golf": [700, 360], "Foxtrot": [300, 1200]}.items()]
    pkg.shared_files(config={"layers": [pkg.layer_entry(picture, 1600, 1000)], "layers_options": options},
                     data={"projects": entries})
    return {}
