"""The package of stores.js: a full pair of shared files with projects in categories, a custom
view, a per-user file, and executables, one of them missing."""
import os


def package(pkg):
    lyon = pkg.project("Europe/Lyon", "KVP", name="Lyon", owner="Agence Est")
    tokyo = pkg.project("Asia/Tokyo", "XML", name="Tokyo")
    pkg.kvuser("lyon.kvuser", lyon)
    korvel = pkg.executable("Korvel/4.2.1/Korvel.exe", "KV", "Korvel", "4.2.1")
    missing = {"app_id": "OL", "name": "", "diskpath": "<EXECUTABLES>/Ostrel/gone/Ostrel.exe", "in_production": True}
    pkg.shared_files(
        config={"admins": ["someone-else"], "views": {"Par agence": ["agence"]},
                "views_options": {"defaultView": "Par agence"}},
        data={"executables": [pkg.executable_entry(korvel), missing],
              "projects": [pkg.project_entry(lyon, "Agence Est - Lyon", path="Europe", attributes={"agence": "Est"}),
                           pkg.project_entry(tokyo, "Tokyo", path="Asia", attributes={"agence": ""})],
              "categories": ["Europe", "Asia"]})
    return {"missing": missing["diskpath"], "logs": os.path.join(pkg.appdata, "VQR", "NEX", "logs")}
