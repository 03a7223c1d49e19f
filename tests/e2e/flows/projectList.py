"""The package of projectList.js: more projects in one category than the window shows."""

PROJECTS = 80


def package(pkg):
    entries = []
    for i in range(PROJECTS):
        folder = pkg.project(f"Lot/Ouvrage {i:02d}", "KVP", name=f"Ouvrage {i:02d}")
        entries.append(pkg.project_entry(folder, f"Ouvrage {i:02d}", path="Lot"))
    pkg.shared_files(data={"projects": entries, "categories": ["Lot"]})
    return {"last": f"Ouvrage {PROJECTS - 1:02d}"}
