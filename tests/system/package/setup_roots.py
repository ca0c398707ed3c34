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
            # What the cases install goes into the downloads now, so that they fetch nothing.
            root.install(this_deb(), "qt6-wayland")
    finally:
        root.remove()
