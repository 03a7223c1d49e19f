"""The package of detailsColumn.js: an administrator, and a project with a long name in a deep
folder with long names, placed on the geographic map, with Korvel to open it."""
from package import user_name

LONG_NAME = "Agence Nord - Pont de Lisle sur les Grandes Eaux du Canal"


def package(pkg):
    pkg.executable("Korvel/4.2.1/Korvel.exe", "KV", "Korvel", "4.2.1")
    folder = pkg.project("Nord/Ouvrages d'art du secteur nord/Pont de Lisle sur les Grandes Eaux", "KVP",
                         name=LONG_NAME)
    entry = pkg.project_entry(folder, LONG_NAME, path="Nord", attributes={"agence": "Agence Nord"},
                              positions=[{"type": "geographic", "coordinates": [50.63, 3.06]}])
    pkg.shared_files(config={"admins": [user_name()]}, data={"projects": [entry], "categories": ["Nord"]})
    return {"name": LONG_NAME, "folder": folder}
