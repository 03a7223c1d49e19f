"""The package of importExport.js: two listed projects with two attributes and a view on them, the
demo's unlisted projects and executable, and no libraries files yet."""
import os

from harness import answer_dialog
from package import demo_import, user_name


def package(pkg):
    lyon = pkg.project("Lyon", "KVP", name="Lyon dépôt")
    tokyo = pkg.project("Tokyo", "XML", name="Tokyo")
    listed = [
        pkg.project_entry(lyon, "Lyon dépôt", path="Rhone/Est", attributes={"etage": "1", "salle": "A"},
                          positions=[{"type": "geographic", "coordinates": [45.75, 4.85]}]),
        pkg.project_entry(tokyo, "Tokyo", attributes={"etage": "2", "salle": "B"}),
    ]
    pkg.shared_files(config={"admins": [user_name()], "views": {"Par salle": ["salle", "etage"]}},
                     data={"projects": listed, "categories": ["Rhone/Est"]})
    folders, _ = demo_import(pkg)

    libraries = {name: os.path.join(pkg.root, "Bibliotheques", name) for name in ("Modeles", "Api", "Partage")}
    attributes = {"etage": "", "piece": "", "zone": "", "Etage": ""}
    imported = [{**entry, "attributes": {"etage": entry["attributes"]["etage"], "piece": entry["attributes"]["salle"],
                                         "zone": "", "Etage": ""}} for entry in listed]
    added = [pkg.project_entry(folder, name, attributes=attributes)
             for folder, name in zip(folders, ("Agence Est - Ecluse de Varenne", "Site Confluence"))]
    return {
        "libraries": {
            "model": libraries["Modeles"], "api": libraries["Api"], "resource": libraries["Partage"],
            "files": {
                "assets.conf": f"STD_MODELS_LIBRARY::{libraries['Modeles']}\nAPI_LIBRARY::{libraries['Api']}\nAPI_SIGNALS::",
                "resources.olrespack": f"Resources::{libraries['Partage']}::READ_ONLY",
            },
        },
        # No other entry of the package root begins with "e", so the path completion has closed by
        # the time the path is typed.
        "csv": os.path.join(pkg.root, "export.csv"),
        "exported": "\n".join([
            "name;diskpath;path;posgeo;posimg;etage;piece;zone;Etage",
            f"Lyon dépôt;{pkg.stored_path(lyon)};Rhone/Est;45.75,4.85;;1;A;;",
            f"Tokyo;{pkg.stored_path(tokyo)};;;;2;B;;",
        ]),
        "names": ["Lyon dépôt", "Tokyo"],
        "packageNew": ["Agence Est - Ecluse de Varenne", "Site Confluence(Korvel Site) "],
        "config": os.path.join(pkg.public, "config", "config.json"),
        "data": os.path.join(pkg.public, "config", "data.json"),
        "expected": {
            "projects": sorted(imported + added, key=lambda entry: entry["name"]),
            "categories": ["Rhone/Est"],
            "views": {"Par salle": ["piece", "etage"]},
        },
    }


def dialogs(launcher, fixture):
    """Yes to the attributes' confirmation, then the CSV file's path for the export and the import."""
    answer_dialog(launcher, ["alt+y"])
    answer_dialog(launcher, ["alt+s"], typed=fixture["csv"])
    answer_dialog(launcher, ["Return"], typed=fixture["csv"], location=True)
