"""The package of storesEncoding.js: a data.json in UTF-8 but for one stray byte, as an editor in
windows-1252 leaves it, with a legacy application id on its executable that the load mends, so
Save is enabled at once. The user is an administrator."""
import json
import os

from package import user_name


def package(pkg):
    pkg.shared_files(config={"admins": [user_name()]})
    korvel = pkg.executable_entry(pkg.executable("KORVEL/4.2.1/Korvel.exe", "KV", "Korvel", "4.2.1.0"))
    projects = [pkg.project_entry(pkg.project("Lyon", "KVP", name="Lyon"), "Lyon dépôt"),
                pkg.project_entry(pkg.project("Tokyo", "KVP", name="Tokyo"), "Tokyo STRAY")]
    text = json.dumps({"version": "1.2", "executables": [{**korvel, "app_id": "KORVEL"}], "projects": projects, "categories": []},
                      indent="\t", ensure_ascii=False)
    data = os.path.join(pkg.public, "config", "data.json")
    before, after = text.split("STRAY")
    with open(data, "wb") as out:
        out.write(before.encode("utf-8") + b"caf\xe9" + after.encode("utf-8"))
    # Each byte of the file as windows-1252: the UTF-8 letters of the first name turn into two.
    shown = ["Lyon d\u00c3\u00a9p\u00c3\u00b4t", "Tokyo caf\u00e9"]
    return {"data": data, "shown": shown, "shots": os.environ.get("NEX_E2E_SHOTS")}
