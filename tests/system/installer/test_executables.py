"""What the Windows builds' executables are: their object format, subsystem and imports, the
version strings of the program, and the same tests listed by both builds."""

import re

import pytest

from harness import SOURCE, run
from msi import ARCHES, build_of

FORMATS = {"x86": "pei-i386", "x64": "pei-x86-64"}
# Windows' own DLLs, the only ones a program of ours may import: the C and C++ runtimes and the
# threads library are linked in.
SYSTEM_DLLS = re.compile(r"(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|ole32"
                         r"|oleaut32|uxtheme|version|msvcrt)\.dll", re.I)


def executables(arch, kind):
    build = build_of(arch)
    found = [build / "bin/remote.exe"] if kind == "program" else sorted(
        build.glob("tests/*/*_tests.exe"))
    if not found:
        pytest.fail(f"{build} holds no {kind}", pytrace=False)
    return found


@pytest.mark.parametrize("arch", ARCHES)
@pytest.mark.parametrize("kind, subsystem", [("program", "Windows GUI"),
                                             ("test programs", "Windows CUI")],
                         ids=["program", "test-programs"])
def test_pe(kind, subsystem, arch):
    for file in executables(arch, kind):
        headers = run("x86_64-w64-mingw32-objdump", "-p", file).stdout
        assert re.search(rf"file format {FORMATS[arch]}$", headers, re.M), \
            f"{file} is not {FORMATS[arch]}"
        assert re.search(rf"^Subsystem.*\({subsystem}\)", headers, re.M), \
            f"{file} is not a {subsystem} program"
        for dll in re.findall(r"^\tDLL Name: (.*)$", headers, re.M):
            assert SYSTEM_DLLS.fullmatch(dll), f"{file} imports {dll}, which is not Windows' own"


@pytest.mark.parametrize("arch", ARCHES)
def test_version_strings(arch):
    """The version resource holds its strings in UTF-16."""
    program = build_of(arch) / "bin/remote.exe"
    strings = run("strings", "-el", program).stdout.split("\n")
    for expected in ("0.99.4.1", "0.99.2.1"):
        assert expected in strings, f"{program} carries no version {expected}"


def test_same_tests_in_both_builds():
    """A test left out of the 32-bit list (a test program that fails to list its tests there)
    would otherwise go unseen."""
    def tests_of(preset):
        listing = run("ctest", "--preset", preset, "-N", cwd=SOURCE).stdout
        return sorted(re.findall(r"^ *Test *#[0-9]*: (.*)$", listing, re.M))

    x64, x86 = tests_of("windows-x64"), tests_of("windows-x86")
    assert x64 == x86, ("the 32-bit build does not list the tests the 64-bit one does: "
                        f"only 64-bit {sorted(set(x64) - set(x86))}, "
                        f"only 32-bit {sorted(set(x86) - set(x64))}")
