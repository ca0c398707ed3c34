"""The package built here on Debian 13, each case in a fresh root of its own: apt-get installs it
with its dependencies from Debian 13 (once, in the setup test package.root-trixie, whose root the
cases copy; the purge case installs it again itself), and the installed program is used through its window
(use-installed.sh, inside the root) on an X server and on a Wayland compositor, also with
qt6-wayland installed, on the compositor with and without Xwayland; its metainfo passes Debian 13's
appstreamcli, which checks more than Debian 12's; after apt-get purge nothing of ours is left.

REMOTE_SCREENSHOT_WAYLAND=PATH (relative to the clone) keeps the picture of the trixie-wayland
case's window there: REMOTE_SCREENSHOT_WAYLAND=docs/screenshot-wayland.png makes the README's."""

import io
import os
import shutil
import subprocess
import tarfile

import pytest

from harness import SOURCE, run
from versions import this_deb

USE = "/tmp/use-installed.sh"
METAINFO = "/usr/share/metainfo/ro.pellandor.KorvexRemote.metainfo.xml"
# What may be ours after a purge besides the package's own paths: the registry's folders that the
# root does not have yet.
REGISTRY = ["/var/lib/registry", "/var/lib/registry/HKEY_LOCAL_MACHINE",
            "/var/lib/registry/HKEY_LOCAL_MACHINE/Software"]


@pytest.fixture
def installed(fresh_root):
    """A Debian 13 root with the package installed from its file (by package.root-trixie) and
    what it needs copied in."""
    root = fresh_root("trixie-installed")
    version = root.run("dpkg-query", "-W", "-f=${Version}", "libqt6core6t64").stdout
    print(f"installed {this_deb().name} with Qt {version} from Debian 13")
    for script in (SOURCE / "tests/system/package/use-installed.sh",
                   SOURCE / "scripts/lib/xvfb.sh", SOURCE / "scripts/lib/fail.sh",
                   SOURCE / "scripts/debian/validate-metainfo.sh"):
        shutil.copy(script, root.path("/tmp"))
    return root


# Other programs bring Qt's Wayland support onto real desktops. With it the window still goes
# through Xwayland, and only where there is no X display does it start as a Wayland client.
USES = {
    "trixie-x11": ("x11", []),
    "trixie-wayland": ("wayland", []),
    "trixie-wayland-with-qt6-wayland": ("wayland", ["qt6-wayland"]),
    "trixie-wayland-only": ("wayland-only", ["qt6-wayland"]),
}


@pytest.mark.parametrize("case", USES)
def test_installed(case, installed):
    mode, extra = USES[case]
    if extra:
        installed.install(*extra)
    screenshot = os.environ.get("REMOTE_SCREENSHOT_WAYLAND") if case == "trixie-wayland" else None
    print(installed.run("bash", USE, mode,
                        *(["/tmp/screenshot-wayland.png"] if screenshot else [])).stdout)
    if screenshot:
        shutil.copy(installed.path("/tmp/screenshot-wayland.png"), SOURCE / screenshot)


def test_trixie_metainfo(installed):
    installed.run("bash", "/tmp/validate-metainfo.sh", METAINFO)


def package_paths():
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", this_deb()], capture_output=True,
                         check=True).stdout
    names = tarfile.open(fileobj=io.BytesIO(tar)).getnames()
    return {"/" + name.removeprefix("./").strip("/") for name in names} - {"/"}


def test_trixie_purge(fresh_root):
    root = fresh_root("trixie")
    ours = [path for path in sorted(package_paths() | set(REGISTRY))
            if not os.path.lexists(root.path(path))]
    root.install(this_deb())
    root.apt_get("purge", "-y", "korvex-remote")
    status = root.run("dpkg-query", "-W", "-f=${Status}", "korvex-remote", check=False).stdout
    assert status == "", f"dpkg still knows the package after the purge: {status}"
    left = [path for path in ours if os.path.lexists(root.path(path))]
    assert not left, f"left after the purge: {left}"
    left = run("find", root.root, "-xdev", "-path", root.path("/tmp"), "-prune", "-o", "(",
               "-iname", "*korvex*", "-o", "-iname", "*pellandor*", ")", "-print").stdout
    assert not left, f"left after the purge: {left}"
