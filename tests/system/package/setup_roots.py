"""The cached root of each suite, bootstrapped once (scripts/debian/debian-root.sh) so that the
cases, which copy it, never bootstrap at once."""

import pytest

from roots import base_root
from versions import this_deb


@pytest.mark.parametrize("suite", ["bookworm", "trixie"])
def test_root(suite, versions):
    root = base_root(suite).make()
    try:
        if suite == "trixie":
            # apt-get installs the package with what it needs from Debian 13 once; the cases
            # that use it start from a copy of the root as it is then. qt6-wayland, which some
            # of them add, goes into the downloads, so that they fetch nothing.
            root.install(this_deb())
            root.apt_get("install", "-y", "--download-only", "qt6-wayland")
            root.snapshot(base_root("trixie-installed").name)
    finally:
        root.remove()
