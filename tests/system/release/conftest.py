"""The fixtures of the release tests: a Wine prefix of a row's own, and the signed release
served at its address."""

import shutil
import socket
import subprocess
import sys
import time
import urllib.parse

import pytest

from releasing import RELEASES, WINE, channel_signing, run, wine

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


@pytest.fixture
def server(tmp_path):
    """The release served at its address; yields a function that serves another folder there
    instead."""
    address = urllib.parse.urlsplit(channel_signing()["RELEASE_BASE_URL"])
    served = tmp_path / "site" / address.path.lstrip("/")
    served.parent.mkdir(parents=True)

    def serve(folder):
        served.unlink(missing_ok=True)
        served.symlink_to(folder)

    serve(RELEASES / "signed-a")
    log = open(tmp_path / "http.log", "w")
    process = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1",
                                "--directory", tmp_path / "site", str(address.port)],
                               stdout=log, stderr=log)
    try:
        for _ in range(50):
            with socket.socket() as probe:
                if probe.connect_ex(("127.0.0.1", address.port)) == 0:
                    break
            assert process.poll() is None, f"could not serve on {address.port}: " \
                f"{(tmp_path / 'http.log').read_text()}"
            time.sleep(0.1)
        yield serve
    finally:
        process.kill()
        process.wait()
        log.close()
