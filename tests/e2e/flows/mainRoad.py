"""The package of mainRoad.js: a user (not an administrator) with projects in a nested category
tree, one of them opened before (a Korvel per-user file), one named with markup; Korvel on the
package's disk, the default, and Farnex on the test network folder, in a folder slow enough to copy
that its copy reports progress."""
import os

from package import slow_copy_files

# Thousands of files, written out: the copy outlasts several 100 ms progress periods even on a fast
# machine with a warm cache, where one file of many bytes, or one with holes, can be copied in less.
NETWORK_FOLDER_FILES = slow_copy_files("data", 20000, 4 << 10)
MARKUP_NAME = '<img src="x" onerror="document.title=1"> <b>Bold</b> & "quoted"'


def package(pkg):
    korvel = pkg.executable("Korvel/4.2.1/Korvel.exe", "KV", "Korvel", "4.2.1")
    farnex = pkg.executable("Farnex/1.4/Farnex.exe", "FX", "Farnex", "1.4.2", network=True,
                            files=NETWORK_FOLDER_FILES)
    folders = {
        "bridge": pkg.project("Nord/Pont de Lisle", "KVP", name="Pont de Lisle"),
        "tunnel": pkg.project("Nord/Ouvrages/Tunnel de Ranc", "KVP", name="Tunnel de Ranc"),
        "delta": pkg.project("Sud/Site Delta", "SITE_KVP", name="Site Delta"),
        "markup": pkg.project("Markup", "KVP", name=MARKUP_NAME),
    }
    entries = [
        pkg.project_entry(folders["bridge"], "Pont de Lisle", path="Nord"),
        pkg.project_entry(folders["tunnel"], "Tunnel de Ranc", path="Nord/Ouvrages", attributes={"agence": "Nord"}),
        pkg.project_entry(folders["delta"], "Site Delta", path="Sud"),
        pkg.project_entry(folders["markup"], MARKUP_NAME),
    ]
    # Pont de Lisle was opened before: it heads the recent list until another project is opened.
    pkg.kvuser("pont.kvuser", folders["bridge"], "2024-05-14T09:30:00")
    applications = [{"id": app, "name": name, "default_version": pkg.stored_path(korvel) if app == "KV" else ""}
                    for app, name in (("KV", "Korvel"), ("OL", "Ostrel"), ("FX", "Farnex"), ("KVM", "Korvel Manager"))]
    pkg.shared_files(config={"applications": applications},
                     data={"executables": [pkg.executable_entry(korvel), pkg.executable_entry(farnex)],
                           "projects": entries, "categories": ["Nord/Ouvrages", "Sud"]})
    return {"log": pkg.env()["NEX_STAND_IN_LOG"], "folders": folders, "korvel": korvel, "farnex": farnex,
            "cache": os.path.join(pkg.localappdata, "Temp", "VQR"), "markup": MARKUP_NAME}
