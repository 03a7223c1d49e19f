"""The package of configRows.js: configuration.js's, whose project and Korvel executable have
configuration files to edit."""
import importlib.util
import os

found = importlib.util.spec_from_file_location("configuration", os.path.join(os.path.dirname(__file__),
                                                                                "configuration.py"))
configuration = importlib.util.module_from_spec(found)
found.loader.exec_module(configuration)


def package(pkg):
    return configuration.package(pkg)
