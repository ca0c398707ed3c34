"""The fixtures every table of the system tests may use."""

import pathlib
import subprocess

import pytest

from harness import SOURCE, WORK


def pytest_configure(config):
    # pytest makes a case's --basetemp, but not the folder it is in.
    if config.option.basetemp:
        pathlib.Path(config.option.basetemp).parent.mkdir(parents=True, exist_ok=True)


@pytest.fixture(scope="session")
def source():
    return SOURCE


@pytest.fixture(scope="session")
def work():
    WORK.mkdir(parents=True, exist_ok=True)
    return WORK


@pytest.fixture
def xserver():
    """An X server of the test's own (scripts/lib/xvfb.sh) for as long as the test runs: yields its
    DISPLAY, which is also set in the environment. The server ends when its command reads the end
    of its input, so it goes with this process even when the test is killed."""
    server = subprocess.Popen(
        ["bash", SOURCE / "scripts/lib/on-xvfb.sh", "1280x1024x24",
         "sh", "-c", 'echo "$DISPLAY"; read -r _'],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    display = server.stdout.readline().strip()
    if not display:
        server.wait()
        pytest.fail("Xvfb did not start", pytrace=False)
    with pytest.MonkeyPatch.context() as environment:
        environment.setenv("DISPLAY", display)
        yield display
    server.stdin.close()
    server.wait(timeout=30)
