"""The package of storesUnreadable.js: a config.json and a data.json cut short."""
import os


def package(pkg):
    pkg.shared_files(data={"projects": [pkg.project_entry(pkg.project("P", "KVP", name="P"), "P")]})
    data = os.path.join(pkg.public, "config", "data.json")
    with open(data, encoding="utf-8") as text:
        whole = text.read()
    with open(data, "w", encoding="utf-8") as out:
        out.write(whole[: len(whole) // 2])
    return {"data": data, "content": whole[: len(whole) // 2]}
