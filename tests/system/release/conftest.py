"""The fixtures of the release tests: a Wine prefix of a row's own."""

import shutil

import pytest

from releasing import WINE, run, wine

@pytest.fixture
def wine_prefix(tmp_path):
    """A fresh Wine prefix, gone after the test, however it ended."""
    prefix = tmp_path / "prefix"
    try:
        wine(prefix)
        yield prefix
    finally:
        run("bash", WINE, "--stop", prefix)
        shutil.rmtree(prefix, ignore_errors=True)
