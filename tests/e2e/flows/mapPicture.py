"""The package of mapPicture.js (and of mapPictureLocked.js): the picture map shown at start, over a
picture on disk, with four projects placed on it: Bravo and Charlie at the very same point by the
picture's left edge, Delta at its top edge. The user running it is an administrator."""
import os

from package import default_config, user_name


def package(pkg, control=True, cluster=80):
    picture = pkg.picture(os.path.join(pkg.public, "layers"), "plan.png", 2000, 1500)
    options = {**default_config()["layers_options"], "defaultLayer": "image",
               "clusterSize": {"geographic": 80, "image": cluster}}
    params = {**default_config()["map_parameters"], "controlMap": control}
    places = {"Alpha": [500, 530], "Bravo": [750, 60], "Charlie": [750, 60], "Delta": [1490, 1000]}
    entries = [pkg.project_entry(pkg.project(name, "KVP", name=name), name,
                                 positions=[{"type": "image", "coordinates": point}])
               for name, point in places.items()]
    pkg.shared_files(config={"admins": [user_name()], "layers": [pkg.layer_entry(picture, 2000, 1500)], "layers_options": options,
                             "map_parameters": params},
                     data={"projects": entries})
    return {"picture": picture}
