"""The fixtures of the release tests: a Wine prefix of a row's own, and a Debian root."""

import os
import shutil
import subprocess
import time

import pytest

from releasing import SOURCE, WORK, run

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


class DebianRoot:
    """A fresh root of a Debian suite with wget installed, made by scripts/debian/debian-root.sh,
    whose functions run the commands in it."""

    def __init__(self, suite):
        # One folder per suite: the rows that use one run one at a time.
        self.home = WORK / "debian" / f"build/root-channels-{suite}"
        self.path = self.home / "root"
        self.shell('debian_root "$1" wget "channels-$1"', suite)

    def shell(self, script, *arguments, check=True):
        """SCRIPT run by bash with scripts/debian/debian-root.sh's functions and this root."""
        self.home.parent.mkdir(parents=True, exist_ok=True)
        return run("bash", "-c", f'source "$0"; root_home=$1 root=$1/root; shift; {script}',
                   SOURCE / "scripts/debian/debian-root.sh", self.home, *arguments, check=check,
                   cwd=self.home.parents[1])

    def run(self, *command, check=True):
        return self.shell('in_root "$@"', *command, check=check)

    def apt_get(self, *arguments, check=True):
        return self.shell('root_apt_get "$@"', *arguments, check=check)
