"""The apt repository of the signed release, served at the release's address on 127.0.0.1, as
users meet it in a Debian 12 and a Debian 13 root of their own: added with the README's
commands, the package installed and started; a repository signed with another key and one
whose package lists changed after signing refused, changing nothing; and a later version (the
same package under a higher version, in a second repository signed with the same key and
served at the same address) coming with apt-get upgrade and keeping the user's catalogue."""

import hashlib
import re
import shutil
import subprocess

import pytest

from releasing import RELEASES, SOURCE, VERSION, run, run_channels
from setup_apt import SUITES, installed_root

SIGNED = RELEASES / "signed-a"
LATER = f"{VERSION}+test1"
CATALOGUE = "opt/korvex-remote/lista.dat"


def channels(script, *arguments):
    """SCRIPT run with the release's channel functions and OpenPGP settings; it must succeed and
    leave no keyring behind."""
    done, left = run_channels(script, *arguments)
    assert done.returncode == 0, f"the channel functions failed:\n{done.stdout}{done.stderr}"
    assert not left, f"the keyrings are left behind: {left}"
    return done


def later_repository(work):
    """The release's package under the later version, in a repository of its own signed with
    the release's key."""
    tree = work / "later-tree"
    run("dpkg-deb", "-R", SIGNED / f"korvex-remote_{VERSION}_amd64.deb", tree)
    control = tree / "DEBIAN/control"
    control.write_text(re.sub(r"^Version: .*$", f"Version: {LATER}", control.read_text(),
                              flags=re.M))
    deb = work / f"korvex-remote_{LATER}_amd64.deb"
    run("dpkg-deb", "-b", tree, deb)
    channels('channel_settings; SOURCE_DATE_EPOCH=$(date +%s) apt_repository "$1" "$2"',
             work / "later/apt", deb)
    return work / "later"


def other_key_repository(work):
    """The later repository signed with another key."""
    folder = work / "other-key"
    shutil.copytree(later_repository(work), folder)
    channels('SIGN_OPENPGP_PASSWORD_FILE=; gnupg_home=$(mktemp -d); '
             'gpg_run --passphrase "" --quick-gen-key "Somebody else <other@example.org>" '
             'ed25519 sign 1d; '
             "openpgp_key=$(gpg_run --with-colons --list-secret-keys "
             "| awk -F: '$1 == \"fpr\" {print $10; exit}'); "
             'openpgp_sign "$1/Release" "$1/InRelease" --clearsign; '
             'openpgp_sign "$1/Release" "$1/Release.gpg" --detach-sign; gpg_done',
             folder / "apt/dists/stable")
    return folder


def changed_repository(work):
    """The later repository with its package lists changed after signing, in both forms apt may
    fetch."""
    folder = work / "changed"
    shutil.copytree(later_repository(work), folder)
    lists = folder / "apt/dists/stable/main/binary-amd64"
    packages = re.sub(r"^Description: .*$", "Description: not what was signed",
                      (lists / "Packages").read_text(), flags=re.M)
    (lists / "Packages").write_text(packages)
    (lists / "Packages.gz").write_bytes(
        subprocess.run(["gzip", "-9n"], input=packages.encode(), capture_output=True,
                       check=True).stdout)
    return folder


@pytest.fixture(params=SUITES)
def installed(request):
    """A fresh copy of the suite's root with the package installed from the repository."""
    kept = installed_root(request.param)
    if not (kept.folder / "base.tar").is_file():
        pytest.fail(f"no {request.param} root with the package in {kept.folder}: its setup test "
                    f"(release.installed_root-{request.param}) makes it", pytrace=False)
    root = kept.make()
    try:
        yield root
    finally:
        root.remove()


def version_in(root):
    return root.run("dpkg-query", "-W", "-f=${Version}", "korvex-remote", check=False).stdout


def users_catalogue(root):
    """The user's own catalogue put in place of the sample; its bytes."""
    catalogue = (SOURCE / "data/lista.dat").read_bytes().splitlines(True)[:50]
    root.path(CATALOGUE).write_bytes(b"".join(catalogue))
    return root.path(CATALOGUE).read_bytes()


def test_apt_installs_and_starts(installed):
    assert version_in(installed) == VERSION
    # The program starts, and runs until it is ended.
    done = installed.run("env", "QT_QPA_PLATFORM=offscreen", "timeout", "5",
                         "/usr/bin/korvex-remote", check=False)
    assert done.returncode == 124, f"the program ended with {done.returncode}:\n" \
        f"{done.stdout}{done.stderr}"


# apt keeps the lists it had and says why (a warning, as the lists of earlier updates stay in
# use); the upgrade that follows finds nothing new.
@pytest.mark.parametrize("repository,refusal", [
    (other_key_repository, "NO_PUBKEY|Missing key"),
    (changed_repository, "Hash Sum mismatch|File has unexpected size"),
], ids=["other-key", "changed"])
def test_apt_refuses(repository, refusal, installed, server, tmp_path):
    users_catalogue(installed)

    def state():
        return [hashlib.sha256(installed.path(path).read_bytes()).hexdigest()
                for path in ("var/lib/dpkg/status", CATALOGUE)]

    before = state()
    server(repository(tmp_path))
    update = installed.apt_get("update", check=False)
    assert re.search(refusal, update.stdout + update.stderr), \
        f"apt did not refuse the repository:\n{update.stdout}{update.stderr}"
    installed.apt_get("upgrade", "-y")
    assert state() == before, "the refused repository changed the root"


def test_apt_upgrade_keeps_the_catalogue(installed, server, tmp_path):
    catalogue = users_catalogue(installed)
    server(later_repository(tmp_path))
    installed.apt_get("update")
    installed.apt_get("upgrade", "-y")
    assert version_in(installed) == LATER
    assert installed.path(CATALOGUE).read_bytes() == catalogue, \
        "the upgrade changed the user's catalogue"
