"""The signed downloads under Wine, each row in a fresh prefix: the installers install and remove,
and the portable zips, unpacked into the Wine user's own folder, start from there and search
their sample."""

import getpass
import subprocess
import time

import pytest

from releasing import ARCHES, RELEASES, SOURCE, WINE, package_name, shipped, wine

SIGNED = RELEASES / "signed-a"


def windows_path(path):
    """Wine takes / for the start of an option: files are named by their Z: paths."""
    return "Z:" + str(path).replace("/", "\\")


def products(prefix):
    """How many products of ours Windows Installer has registered in Add/Remove Programs."""
    found = 0
    for view in ("HKLM\\Software", "HKLM\\Software\\Wow6432Node"):
        listed = wine(prefix, "reg", "query",
                      f"{view}\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "/s",
                      check=False).stdout
        found += sum(1 for line in listed.splitlines()
                     if line.split() and line.split()[0] == "DisplayName"
                     and line.rstrip().endswith("KORVEX Remote"))
    return found


@pytest.mark.parametrize("arch", ARCHES)
def test_installs_and_removes(arch, wine_prefix, tmp_path):
    installer = SIGNED / f"{package_name(arch)}.msi"
    folder = wine_prefix / "drive_c" / ("Program Files" if arch == "x64"
                                        else "Program Files (x86)") / "KORVEX Remote"
    log = tmp_path / "msiexec.log"
    for action in ("/i", "/x"):
        wine(wine_prefix, "msiexec", action, windows_path(installer), "/qn", "/l*v",
             windows_path(log), timeout=300)
        if action == "/i":
            assert (folder / "remote.exe").read_bytes() == \
                shipped(SIGNED, arch, "portable program", tmp_path).read_bytes(), \
                "the installer did not install its signed remote.exe"
            assert (folder / "lista.dat").read_bytes() == (SOURCE / "data/lista.dat").read_bytes()
            assert (folder / "LICENSE.txt").stat().st_size > 0
            assert products(wine_prefix) == 1
    assert not folder.exists(), "the installer left the program"
    assert products(wine_prefix) == 0


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True)


def box_up(title):
    """Whether a box with that title is shown (the program also has a hidden 1x1 window named
    "remote")."""
    for window in xdotool("search", "--onlyvisible", "--name", f"^{title}$").stdout.split():
        if "Geometry: 1x1" not in xdotool("getwindowgeometry", window).stdout:
            return True
    return False


def search_finds(text):
    """Types TEXT into the program's search field and presses Enter; false when the program says
    it found nothing (a box titled "remote", which Enter closes). A box titled "Error" says the
    catalogue is missing."""
    xdotool("type", "--delay", "20", text)
    xdotool("key", "Return")
    for _ in range(30):
        assert not box_up("Error"), "the portable program found no catalogue beside it"
        if box_up("remote"):
            xdotool("key", "Return")
            return False
        time.sleep(0.2)
    return True


@pytest.mark.parametrize("arch", ARCHES)
def test_portable_starts_and_searches(arch, wine_prefix, xserver):
    name = package_name(arch)
    user = getpass.getuser()
    # The Wine user's own folder: its Documents is a link out of the prefix.
    subprocess.run(["unzip", "-q", SIGNED / f"{name}.zip", "-d",
                    wine_prefix / "drive_c/users" / user], check=True)
    program = subprocess.Popen(["bash", WINE, wine_prefix,
                                f"C:\\users\\{user}\\{name}\\remote.exe"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(300):
            windows = xdotool("search", "--onlyvisible", "--name", "^KORVEX Remote$").stdout.split()
            if windows:
                break
            time.sleep(0.2)
        assert windows, "the portable program shows no window"
        xdotool("windowfocus", "--sync", windows[0])
        assert search_finds("ChessStar"), \
            "the portable program did not find ChessStar in its sample"
        xdotool("key", "--repeat", "9", "BackSpace")
        assert not search_finds("not a program name"), \
            "the portable program found what is not there"
        wine(wine_prefix, "taskkill", "/im", "remote.exe", check=False)
        assert program.wait(timeout=60) == 0, "the portable program did not end with exit code 0"
    finally:
        program.kill()
        program.wait()
