"""The fixtures of the release tests: a Wine prefix of a row's own, and a Debian root."""

import os
import shutil
import subprocess
import time

import pytest

from releasing import SOURCE, run

WINE = SOURCE / "scripts/windows/wine.sh"
# The 32-bit side of Wine, where the Windows tests keep it.
os.environ.setdefault("WINE32", str(SOURCE / "build-windows-x86/wine32"))


def wine(prefix, *command, check=True, **options):
    """COMMAND (a Windows program and its arguments) under Wine in PREFIX, through
    scripts/windows/wine.sh."""
    return run("bash", WINE, prefix, *command, check=check, **options)


def end_wine_session(prefix):
    """Ends the Wine session of PREFIX, then the watcher that scripts/windows/wine.sh started with
    it: that asks for the server every 5 s, and each asking writes a note into the prefix, so it
    is let end (at its first asking after the server is gone) before the prefix goes."""
    environment = {**os.environ, "WINEPREFIX": str(prefix)}
    for option in ("-k", "-w"):
        subprocess.run(["/usr/lib/wine/wineserver64", option], env=environment,
                       capture_output=True)
    while subprocess.run(["pgrep", "-f", f"end_when_idle {prefix}$"],
                         capture_output=True).returncode == 0:
        time.sleep(1)


@pytest.fixture
def wine_prefix(tmp_path):
    """A fresh Wine prefix, gone after the test, however it ended."""
    prefix = tmp_path / "prefix"
    try:
        wine(prefix)
        yield prefix
    finally:
        end_wine_session(prefix)
        shutil.rmtree(prefix, ignore_errors=True)
