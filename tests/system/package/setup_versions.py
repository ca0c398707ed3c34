"""Builds the package (scripts/package.sh, in the default build's tree) and the other versions of
it that the rows use (versions.py). Without the check that this machine's dpkg database stays as
it was: scripts/package.sh installs what the build needs."""

import os

from conftest import SOURCE, run
from versions import build


def test_versions(tmp_path):
    # As many jobs as the test claims processors (tests/system/package/CMakeLists.txt).
    deb = run("bash", SOURCE / "scripts/package.sh", cwd=SOURCE,
              env={**os.environ, "JOBS": "3"}).stdout.splitlines()[-1]
    build(SOURCE / deb, tmp_path)
