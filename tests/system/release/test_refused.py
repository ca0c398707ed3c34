"""Releases that must be refused, and are refused before anything is built or deleted: the
release made before stays in build/release as it was. The signing tool failing on the last file
it signs is refused after the builds, and what was made stays apart."""

import os
import re
import subprocess

import pytest

from releasing import CLONES, COMMIT, SOURCE, clone, code_signing, files_of, run_release


def first_clone(tmp_path):
    return CLONES / "a"


def exported_tree(tmp_path):
    """A tree that is no clone, inside another checkout (the build folder of this one)."""
    tree = tmp_path / "exported"
    tree.mkdir()
    archive = subprocess.run(["git", "-C", SOURCE, "archive", COMMIT], capture_output=True,
                             check=True).stdout
    subprocess.run(["tar", "-x", "-C", tree], input=archive, check=True)
    return tree


def foreign_clone(tmp_path):
    """A clone owned by another user, holding an earlier release: git refuses to read it for
    root unless told it is safe, and the row's settings tell it nothing."""
    if os.geteuid() != 0:
        pytest.skip("not root, so no clone of another user's to try")
    checkout = clone("foreign", into=tmp_path)
    (checkout / "build/release").mkdir(parents=True)
    (checkout / "build/release/SHA256SUMS").write_text("an earlier release\n")
    subprocess.run(["chown", "-R", "nobody:", checkout], check=True)
    return checkout


def failing_signer(tmp_path):
    """An osslsigncode that fails on the x64 installer, the last file signed, and signs the
    rest: the PATH that finds it first."""
    (tmp_path / "bin").mkdir()
    tool = tmp_path / "bin/osslsigncode"
    tool.write_text('#!/bin/sh\ncase "$*" in *-x64.msi*) echo "time-stamp service: no answer" >&2; '
                    'exit 1 ;; esac\nexec /usr/bin/osslsigncode "$@"\n')
    tool.chmod(0o755)
    return f"{tmp_path / 'bin'}:{os.environ['PATH']}"


# Each row: the checkout, what the release must say (an extended regular expression after
# "release.sh: "), its settings (a callable is given the row's folder), and whether it builds
# before it is refused.
ROWS = {
    "wrong-password": (first_clone, "does not open with the password",
                       lambda tmp: {**code_signing(), "SIGN_PASSWORD_FILE": wrong_password(tmp)},
                       False),
    # Nothing listens on port 9 (discard) here.
    "time-stamp-service-silent": (first_clone, "could not sign",
                                  lambda tmp: {**code_signing(),
                                               "SIGN_TIMESTAMP_URL": "http://127.0.0.1:9/"},
                                  False),
    "exported-tree": (exported_tree, "not a checkout of its own", lambda tmp: {}, False),
    "clone-git-cannot-read": (foreign_clone, "git cannot read this checkout",
                              lambda tmp: {"GIT_CONFIG_GLOBAL": "/dev/null",
                                           "GIT_CONFIG_NOSYSTEM": "1"}, False),
    "signing-fails-on-the-last-file": (first_clone, "could not sign .*x64.msi",
                                       lambda tmp: {**code_signing(),
                                                    "PATH": failing_signer(tmp)}, True),
}


def wrong_password(tmp_path):
    (tmp_path / "wrong-password").write_text("wrong\n")
    return str(tmp_path / "wrong-password")


@pytest.mark.parametrize("row", ROWS)
def test_refused(row, tmp_path):
    make_checkout, message, settings, builds = ROWS[row]
    checkout = make_checkout(tmp_path)
    before = files_of(checkout / "build/release")
    log = tmp_path / "release.log"
    done = run_release(checkout, log, **settings(tmp_path))
    output = log.read_text()
    assert done.returncode != 0, f"the release was made:\n{output}"
    assert re.search(f"release.sh: .*{message}", output, re.M), \
        f"the release did not say why:\n{output[-2000:]}"
    assert builds or "Built target" not in output, "the release built before it was refused"
    assert files_of(checkout / "build/release") == before, \
        "the refused release changed build/release"
