"""The Debian roots the apt rows start from, one per suite: in a root of its own the README's two
commands add the repository served at the release's address, and apt-get installs the package
from it with what it needs from Debian. The root is kept as it is then, so that each row starts
from a fresh copy of it and runs only its own steps."""

import re

import pytest

from debianroot import DebianRoot
from releasing import SOURCE, WORK, channel_signing

SUITES = ("bookworm", "trixie")


def installed_root(suite):
    """The kept root of SUITE; its make() unpacks a fresh copy."""
    return DebianRoot(suite, ["wget"], WORK / "debian", f"channels-installed-{suite}")


@pytest.mark.parametrize("suite", SUITES)
def test_installed_root(suite, server):
    placeholder = re.search(r'^set\(REMOTE_RELEASE_BASE_URL *"([^"]*)"',
                            (SOURCE / "CMakeLists.txt").read_text(), re.M)[1]
    adding = re.findall(r"^    (wget .* https://.*/korvex-remote[-a-z.]*)$",
                        (SOURCE / "README.md").read_text(), re.M)
    assert len(adding) == 2, "the README does not give the two commands that add the repository"
    root = DebianRoot(suite, ["wget"], WORK / "debian", f"channels-{suite}").make()
    try:
        for command in adding:
            root.run("bash", "-c", command.replace(placeholder,
                                                   channel_signing()["RELEASE_BASE_URL"]))
        root.apt_get("update")
        root.apt_get("install", "-y", "korvex-remote")
        root.snapshot(installed_root(suite).name)
    finally:
        root.remove()
