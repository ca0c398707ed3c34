"""Builds the package (scripts/package.sh, in the default build's tree) and the other versions of
it that the rows use (versions.py)."""

from conftest import SOURCE, run
from fixtures import unchanged_host  # noqa: F401
from versions import build


def test_versions(tmp_path):
    deb = run("bash", SOURCE / "scripts/package.sh", cwd=SOURCE).stdout.splitlines()[-1]
    build(SOURCE / deb, tmp_path)
