"""The unsigned release, made twice from two clones of the commit in different folders, under
different umasks and time zones (setup_release.py): what it holds, and the same bytes from both."""

import subprocess
import zipfile

import pytest

from releasing import ARCHES, RELEASE_ENTRIES, RELEASES, SOURCE, VERSION, files_of, release_log

FIRST = RELEASES / "unsigned-a"
SECOND = RELEASES / "unsigned-b"


def test_holds_its_downloads():
    assert sorted(path.name for path in FIRST.iterdir()) == RELEASE_ENTRIES


def test_checksums_match_the_files():
    done = subprocess.run(["sha256sum", "--quiet", "--strict", "-c", "SHA256SUMS"], cwd=FIRST,
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr


# What the release says it lacks when made without a certificate, an OpenPGP key or an address.
@pytest.mark.parametrize("note", ["UNSIGNED", "NO OPENPGP KEY", "PLACEHOLDER ADDRESS"])
def test_says_what_it_lacks(note):
    assert note in release_log("unsigned-a").read_text()


@pytest.mark.parametrize("arch", ARCHES)
def test_portable_zip(arch):
    name = f"KORVEX-Remote-{VERSION}-{arch}"
    with zipfile.ZipFile(FIRST / f"{name}.zip") as archive:
        assert archive.namelist() == [f"{name}/{member}" for member in
                                      ("LICENSE.txt", "README.txt", "lista.dat", "remote.exe",
                                       "remote.ico")]
        assert archive.read(f"{name}/lista.dat") == (SOURCE / "data/lista.dat").read_bytes(), \
            f"the lista.dat in {name}.zip is not the sample"


# Row by row, each at the top of the release; SHA256SUMS too, though any difference shows first in
# the file it is in.
@pytest.mark.parametrize("entry", RELEASE_ENTRIES,
                         ids=lambda entry: entry.replace(VERSION, "VERSION"))
def test_same_bytes_from_both_clones(entry):
    def of(release):
        return {path: digest for path, digest in files_of(release).items()
                if path == entry or path.startswith(entry + "/")}
    first, second = of(FIRST), of(SECOND)
    assert first, f"the first release has no {entry}"
    differing = sorted(path for path in first.keys() | second.keys()
                       if first.get(path) != second.get(path))
    if differing:
        shown = subprocess.run(["timeout", "600", "diffoscope", "--text", "-",
                                FIRST / differing[0], SECOND / differing[0]],
                               capture_output=True, text=True).stdout
        pytest.fail(f"{', '.join(differing)} differ between the two clones:\n"
                    + "\n".join(shown.splitlines()[:200]), pytrace=False)
