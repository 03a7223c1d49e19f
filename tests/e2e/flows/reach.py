"""The package of reach.js: the demo, whose user is an administrator."""
from package import demo


def package(pkg):
    demo(pkg)
    return None
