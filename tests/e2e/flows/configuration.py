"""The package of configuration.js: an administrator, a Korvel project whose DATA/project.conf an
older editor left in windows-1252 with CR LF and lines the launcher does not know, and Korvel on the
package's disk so the project can be opened and configured. `dialogs` chooses the point cloud
folder inside the project's DATA folder."""
import os

from harness import choose_in_file_dialog
from package import demo_configuration, user_name

# The file once the flow has checked the locator cache, chosen the point cloud folder, erased the
# site structure and turned the last model's 3D views off: every line it does not edit kept, the "||" line split into one line
# per model with its options, the missing key with a default appended; UTF-8 with LF.
EXPECTED = "\n".join([
    "# Réglages du projet",
    "AUTOLOAD_FILES::<PROJECT_PATH>/Modeles/reseaux.olz::NODISPLAY360 & DISPLAY2D",
    "AUTOLOAD_FILES::<PROJECT_PATH>/Modeles/abords.kvz::NODISPLAY360 & DISPLAY2D",
    "AUTOLOAD_FILES::<PROJECT_PATH>/Modeles/structure.kvz::DISPLAY2D",
    "POINTCLOUDFOLDER::Nuages/TROV2",
    "SITE_STRUCTURE::",
    "READ_WRITE_LOCAL_LOCATOR_CACHE::true",
    "LICENCE_MODULE::A12",
    "SITE_LOCAL_AREA_STRUCTURE::SiteLocalAreaStructure",
])


def package(pkg):
    korvel = pkg.executable("Korvel/4.2.1/Korvel.exe", "KV", "Korvel", "4.2.1")
    folder = pkg.project("Pont de Lisle", "KVP", name="Pont de Lisle")
    conf = demo_configuration(pkg, "Pont de Lisle", [korvel])
    clouds = os.path.join(folder, "DATA", "Nuages", "TROV2")
    os.makedirs(clouds)
    pkg.shared_files(config={"admins": [user_name()]},
                     data={"executables": [pkg.executable_entry(korvel)],
                           "projects": [pkg.project_entry(folder, "Pont de Lisle")]})
    return {"conf": conf, "expected": EXPECTED, "clouds": clouds}


def dialogs(launcher, fixture):
    choose_in_file_dialog(launcher, fixture["clouds"])
