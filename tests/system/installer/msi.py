"""What the installer tables share: the two Windows builds and their packages, the packages made
from earlier releases (made once per set of inputs, for every row), and a fresh Wine prefix per
test with the calls the checks make into it (msiexec, the registry, the program).

The Wine prefixes are 64-bit with the 32-bit side of Wine, as on 64-bit Windows."""

import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import time

import pytest

from harness import SOURCE, run

ARCHES = ("x86", "x64")
WINE = SOURCE / "scripts/windows/wine.sh"
WINE32 = SOURCE / "build-windows-x86/wine32"
# The earlier releases' layouts, by the commit whose sources made the last package of each.
EARLIER_COMMITS = {"script": "d955f10", "native": "eb3b37c"}


def build_of(arch):
    return SOURCE / f"build-windows-{arch}"


def other(arch):
    return "x86" if arch == "x64" else "x64"


def version():
    cache = (build_of("x64") / "CMakeCache.txt").read_text()
    return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)


def package_of(arch, clone=SOURCE):
    """This version's package of ARCH, found in its build folder under CLONE."""
    package = clone / build_of(arch).relative_to(SOURCE) / f"KORVEX-Remote-{version()}-{arch}.msi"
    if not package.is_file():
        pytest.fail(f"there is no package {package}", pytrace=False)
    return package


def windows_path(path):
    """Wine takes / for the start of an option: files are named by their Z: paths."""
    return "Z:" + str(path).replace("/", "\\")


def msiinfo_table(package, table):
    """The rows of a table of PACKAGE, each a list of its fields (the export's 3 header lines
    left out)."""
    lines = run("msiinfo", "export", package, table).stdout.replace("\r", "").split("\n")[3:]
    return [line.split("\t") for line in lines if line]


# --- the packages of earlier releases --------------------------------------------------------

def make_package(arch, package_version, catalogue, output):
    """A package as the msi target makes it, of another version or with another sample."""
    build = build_of(arch)
    run("bash", SOURCE / "packaging/windows/make-package.sh", arch, package_version,
        build / "bin/remote.exe", catalogue, SOURCE / "winshell/remote.ico",
        build / "packaging/windows/actions/catalogueactions.dll", output, cwd=SOURCE)


def earlier_package(layout, arch, sample, folder):
    """An earlier release with a shorter sample (Windows Installer compares the first three fields
    of a version only), made from the sources of a layout the packages had:
      script  its catalogue actions in JScript, "Install Path" its only record of the folder
      native  the actions DLL (this build's, whose entry points are the same), the folder read
              back from "Install Path"."""
    commit = EARLIER_COMMITS[layout]
    tree = folder / f"earlier-{layout}-{arch}"
    tree.mkdir()
    output = folder / f"earlier-{layout}-{arch}.msi"
    build = build_of(arch)

    def from_history(path):
        (tree / os.path.basename(path)).write_bytes(
            subprocess.run(["git", "show", f"{commit}:{path}"], cwd=SOURCE, check=True,
                           capture_output=True).stdout)

    from_history("packaging/windows/remote.wxs")
    if layout == "script":
        from_history("packaging/windows/catalogue.js")
        for part in (build / "bin/remote.exe", sample, SOURCE / "winshell/remote.ico"):
            shutil.copy(part, tree)
        run("wixl", "--arch", arch, "-D", f"Arch={arch}", "-D", "Version=0.99.3.0",
            "-D", "ProgramFile=remote.exe", "-D", f"CatalogueFile={sample.name}",
            "-D", "IconFile=remote.ico", "-D", "CatalogueScript=catalogue.js",
            "-o", output, "remote.wxs", cwd=tree)
    else:
        from_history("packaging/windows/make-package.sh")
        run("bash", tree / "make-package.sh", arch, "0.99.3.0", build / "bin/remote.exe", sample,
            SOURCE / "winshell/remote.ico",
            build / "packaging/windows/actions/catalogueactions.dll", output, cwd=SOURCE)


def later_version(of):
    """The next version as Windows Installer tells versions apart, by their first three fields."""
    major, minor, patch = of.split(".")[:3]
    return f"{major}.{minor}.{int(patch) + 1}.0"


def make_packages(folder):
    """For each architecture: the earlier releases of both layouts, this version built again
    (which has a product code of its own), and a later version that fails after its files and
    its catalogue are in place: a deferred action (type 34, a program in a folder, in the script,
    with the installer's rights) that runs a command that fails."""
    for commit in EARLIER_COMMITS.values():
        if subprocess.run(["git", "cat-file", "-e", f"{commit}^{{commit}}"], cwd=SOURCE,
                          capture_output=True).returncode != 0:
            pytest.fail("the earlier packages are made from the repository's history, which this "
                        "clone lacks", pytrace=False)
    sample = folder / "earlier-sample.dat"
    sample.write_bytes(b"".join((SOURCE / "data/lista.dat").read_bytes()
                                .splitlines(keepends=True)[:100]))
    for arch in ARCHES:
        for layout in EARLIER_COMMITS:
            earlier_package(layout, arch, sample, folder)
        make_package(arch, version(), SOURCE / "data/lista.dat", folder / f"rebuilt-{arch}.msi")
        failing = folder / f"failing-{arch}.msi"
        make_package(arch, later_version(version()), SOURCE / "data/lista.dat", failing)
        run("msibuild", failing,
            "-q", "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES "
                  "('FailOnPurpose', 3106, 'SystemFolder', 'cmd.exe /c exit 1')",
            "-q", "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES "
                  "('FailOnPurpose', 'NOT REMOVE', 4003)")


def packages_inputs():
    """What the packages of make_packages are made of: a change to any makes them again."""
    digest = hashlib.sha256(version().encode())
    files = [SOURCE / "data/lista.dat", SOURCE / "winshell/remote.ico", pathlib.Path(__file__)]
    files += sorted((SOURCE / "packaging/windows").glob("*.*"))
    for arch in ARCHES:
        files += [build_of(arch) / "bin/remote.exe",
                  build_of(arch) / "packaging/windows/actions/catalogueactions.dll"]
    for path in files:
        digest.update(str(path).encode() + b"\0" + path.read_bytes())
    return digest.hexdigest()[:16]


# --- a Wine prefix of the test's own -----------------------------------------------------------

class Prefix:
    """A Wine prefix made through scripts/windows/wine.sh, with msiexec's verbose log beside it."""

    MAKER = {"x64": r"HKLM\Software\Pellandor", "x86": r"HKLM\Software\Wow6432Node\Pellandor"}

    def __init__(self, folder):
        self.path = folder / "prefix"
        self.folder = folder
        self.drive_c = self.path / "drive_c"
        self.log = folder / "msiexec.log"
        self.environment = dict(os.environ, WINE32=str(WINE32))

    def wine(self, *command, check=False, **options):
        return run("bash", WINE, self.path, *command, check=check, env=self.environment,
                   **options)

    def start(self, *command):
        """Starts a program in the prefix and returns at once."""
        return subprocess.Popen(["bash", WINE, self.path, *map(str, command)],
                                env=self.environment, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def stop(self):
        run("bash", WINE, "--stop", self.path)

    def msiexec(self, ui, action, target, *properties):
        """msiexec at the UI level qn (none), qr (reduced) or full (as a double-click starts it),
        on a package or a product code; True when it succeeded. What Wine shows at full UI is the
        package's own dialogs, of which it has none; an error, though, would wait for a click in
        a message box, hence the time limit."""
        level = [] if ui == "full" else [f"/{ui}"]
        target = str(target) if str(target).startswith("{") else windows_path(target)
        done = self.wine("msiexec", action, target, *level, "/l*v", windows_path(self.log),
                         *properties, timeout=300)
        return done.returncode == 0

    def value(self, key, name):
        """The string value NAME of KEY (a number as dword:HEX), or "". Read from an export,
        which is UTF-16, as reg query prints in the console's code page, which has no room for
        every letter of a folder's name."""
        export = self.folder / "value.reg"
        export.unlink(missing_ok=True)
        if self.wine("reg", "export", key, windows_path(export), "/y").returncode != 0:
            return ""
        keys = 0
        for line in export.read_bytes().decode("utf-16").replace("\r", "").split("\n"):
            keys += line.startswith("[")
            if keys == 1 and line.startswith(f'"{name}"='):
                found = line[len(name) + 3:]
                if len(found) >= 2 and found.startswith('"') and found.endswith('"'):
                    found = found[1:-1]
                return found.replace("\\\\", "\\")
        return ""

    def install_path(self, arch):
        """"Install Path" in ARCH's view of the maker's key."""
        return self.value(self.MAKER[arch], "Install Path")

    def key_exists(self, key):
        return self.wine("reg", "query", key).returncode == 0

    def reg(self, *arguments):
        self.wine("reg", *arguments)

    def arp_keys(self):
        """The keys of the products of ours that Windows Installer registered, 64-bit and 32-bit
        ones, in Add/Remove Programs; the last part of each is the product code."""
        keys = []
        for view in (r"HKLM\Software", r"HKLM\Software\Wow6432Node"):
            listing = self.wine("reg", "query", rf"{view}\Microsoft\Windows\CurrentVersion\Uninstall",
                                "/s").stdout.replace("\r", "")
            key = None
            for line in listing.split("\n"):
                if line.startswith("HKEY_"):
                    key = line
                elif re.fullmatch(r"\s*DisplayName\s+REG_SZ\s+KORVEX Remote", line):
                    keys.append(key)
        return keys

    def product_code(self):
        keys = self.arp_keys()
        return keys[0].rsplit("\\", 1)[-1] if len(keys) == 1 else None

    def unix_path(self, folder):
        """The prefix's file for a folder on C:."""
        return self.drive_c / folder.removeprefix("C:\\").replace("\\", "/").rstrip("/")


def wait_until(condition, seconds, step=0.5):
    """Polls CONDITION until it holds or SECONDS pass; its last answer."""
    deadline = time.monotonic() + seconds
    while not (answer := condition()) and time.monotonic() < deadline:
        time.sleep(step)
    return answer
