"""The package of storesMembers.js: a custom view by an attribute named __proto__, which the first
project has and the second lacks."""


def package(pkg):
    quay = pkg.project("Nord/Quai", "KVP", name="Quai")
    station = pkg.project("Sud/Gare", "KVP", name="Gare")
    pkg.shared_files(
        config={"views": {"Par secteur": ["__proto__"]}, "views_options": {"defaultView": "Par secteur"}},
        data={"projects": [pkg.project_entry(quay, "Quai", path="Nord", attributes={"__proto__": "Nord"}),
                           pkg.project_entry(station, "Gare", path="Sud")],
              "categories": ["Nord", "Sud"]})
    return {}
