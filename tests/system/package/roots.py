"""The cached Debian roots the package's cases start from: one per suite, with the tools each
suite's cases need, and the Debian 13 one with the package installed ("trixie-installed")."""

from debianroot import DebianRoot
from harness import WORK
from versions import field, this_deb

ROOTS = WORK / "roots"
# The package's dependencies go into the Debian 12 root with the tools, so that its steps are
# dpkg's alone.
BOOKWORM_TOOLS = ["xvfb", "xdotool", "e2fsprogs"]
TRIXIE_TOOLS = ["xvfb", "xauth", "xdotool", "x11-utils", "x11-apps", "weston", "xwayland",
                "appstream"]


def depends(deb):
    return [name.split("(")[0].strip() for name in field(deb, "Depends").split(",")]


def base_root(name):
    """The cached root NAME that the setup test package.root-SUITE makes and the cases copy."""
    if name == "bookworm":
        return DebianRoot(name, BOOKWORM_TOOLS + depends(this_deb()), ROOTS)
    return DebianRoot("trixie", TRIXIE_TOOLS, ROOTS, name)
