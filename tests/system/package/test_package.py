"""The built package itself, with Debian's checkers on this machine."""

import pytest

from harness import SOURCE, run
from versions import FOLDER, this_deb

DESKTOP = "usr/share/applications/ro.pellandor.KorvexRemote.desktop"
METAINFO = "usr/share/metainfo/ro.pellandor.KorvexRemote.metainfo.xml"


@pytest.fixture(scope="module")
def files(versions, tmp_path_factory):
    folder = tmp_path_factory.mktemp("files")
    run("dpkg-deb", "-x", this_deb(), folder)
    return folder


def test_deb_lintian(versions):
    done = run("lintian", "--fail-on", "error", "--display-info", this_deb(), check=False)
    findings = done.stdout + done.stderr
    print("\n".join(line for line in findings.splitlines()
                    if "running with root privileges" not in line))
    assert done.returncode == 0, f"lintian reports errors:\n{findings}"
    assert "hardening-" not in findings, \
        f"lintian finds the program built without Debian's hardening:\n{findings}"


def test_deb_hardening(files):
    # Debian 12 builds nothing with control-flow protection: its own start-up files carry no such
    # marking, so no program linked here can.
    run("hardening-check", "--nocfprotection", files / FOLDER / "remote")


def test_deb_desktop_file(files):
    run("desktop-file-validate", files / DESKTOP)


def test_deb_metainfo(files):
    run("bash", SOURCE / "scripts/debian/validate-metainfo.sh", files / METAINFO)
