"""The installer table's fixtures: the earlier releases' packages, made once, and a fresh Wine
prefix per row, copied from one made once."""

import fcntl
import shutil

import pytest

from harness import WORK
from msi import Prefix, make_packages, packages_inputs


@pytest.fixture(scope="session")
def packages():
    """The folder of the packages make_packages makes, under the build tree. Made by the first
    test that needs them while the others wait on its lock; kept for later runs while the inputs
    stay the same, and a half-made folder is made again."""
    cache = WORK / "packages"
    cache.mkdir(parents=True, exist_ok=True)
    folder = cache / packages_inputs()
    with open(cache / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (folder / ".ready").exists():
            for stale in cache.iterdir():
                if stale.is_dir():
                    shutil.rmtree(stale)
            folder.mkdir()
            make_packages(folder)
            (folder / ".ready").touch()
    return folder


@pytest.fixture(scope="session")
def prefix_template():
    """A prefix made once under the build tree and never used, which each test copies: making
    one takes Wine about half a minute. wine.sh makes it under its lock, so tests that start at
    once make it once."""
    template = Prefix(WORK / "template")
    template.folder.mkdir(parents=True, exist_ok=True)
    template.wine(check=True)
    return template.path


@pytest.fixture
def prefix(tmp_path, xserver, prefix_template):
    """A fresh prefix, its session on the test's own X server; afterwards, passed or failed, the
    session is ended and the prefix removed."""
    made = Prefix(tmp_path)
    try:
        shutil.copytree(prefix_template, made.path, symlinks=True)
        yield made
    finally:
        made.stop()
        shutil.rmtree(made.path)
