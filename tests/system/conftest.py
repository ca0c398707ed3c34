"""What every table of the system tests shares: where the sources and the build's scratch space
are, and running a command so that a failure says what ran and what it printed."""

import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("REMOTE_SOURCE", pathlib.Path(__file__).parents[2]))
WORK = pathlib.Path(os.environ.get("REMOTE_WORK", SOURCE / "build-system" / "tests" / "system"))


def run(*command, check=True, **options):
    """Runs a command with its output captured; a failure fails the test with both streams."""
    done = subprocess.run([str(part) for part in command], capture_output=True, text=True,
                          **options)
    if check and done.returncode != 0:
        pytest.fail(f"{' '.join(map(str, command))} ended with {done.returncode}:\n"
                    f"{done.stdout}{done.stderr}", pytrace=False)
    return done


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
