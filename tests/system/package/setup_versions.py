"""Builds the package (scripts/debian/make-deb.sh, in the default build's tree) and the other
versions of it that the rows use (versions.py)."""

import os

from harness import SOURCE, run
from versions import build


def test_versions(tmp_path):
    # As many jobs as the test claims processors (tests/system/package/CMakeLists.txt).
    deb = run("bash", SOURCE / "scripts/debian/make-deb.sh", "build", cwd=SOURCE,
              env={**os.environ, "JOBS": "3"}).stdout.splitlines()[-1]
    build(SOURCE / deb, tmp_path)
