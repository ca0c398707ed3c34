"""The cached Debian roots the package's cases start from, one per suite, with the tools each
suite's cases need."""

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


def base_root(suite):
    """The cached root of SUITE that the setup test makes and the cases copy."""
    if suite == "bookworm":
        return DebianRoot(suite, BOOKWORM_TOOLS + depends(this_deb()), ROOTS)
    return DebianRoot(suite, TRIXIE_TOOLS, ROOTS)
