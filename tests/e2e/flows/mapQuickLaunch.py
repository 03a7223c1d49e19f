"""The package of mapQuickLaunch.js: quick launch on with Korvel, which has one executable, and one
project on the geographic map; the user running it is an administrator."""
import os

from package import default_config, user_name


def package(pkg):
    lyon = pkg.project("Lyon", "KVP", name="Lyon")
    korvel = pkg.executable("Korvel/4.2.1/Korvel.exe", "KV", "Korvel", "4.2.1")
    params = {**default_config()["map_parameters"], "projectsQuickLaunch": True, "defaultAppForQuickLaunch": "KV"}
    pkg.shared_files(
        config={"admins": [user_name()], "map_parameters": params},
        data={"executables": [pkg.executable_entry(korvel)],
              "projects": [pkg.project_entry(lyon, "Lyon", positions=[{"type": "geographic", "coordinates": [45.76, 4.83]}])]})
    return {"launches": os.path.join(pkg.root, "launches.log")}
