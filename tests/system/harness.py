"""What every table of the system tests shares: where the sources and the build's scratch space
are, and running a command so that a failure says what ran and what it printed. A module of its
own, since the tables' modules cannot import a conftest.py by name once a folder has its own."""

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
