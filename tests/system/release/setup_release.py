"""The setup tests of the release tests, each run on its own by CTest (tests/system/release/
CMakeLists.txt): the keys, and each release the tests look at."""

import pytest

import releasing


def test_keys():
    releasing.make_keys()


@pytest.mark.parametrize("name", releasing.RELEASE_RUNS)
def test_release(name):
    releasing.make_release(name)
