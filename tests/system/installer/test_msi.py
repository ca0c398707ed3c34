"""The Windows installers: what the packages hold, then a table of runs under Wine through
install, upgrade from each earlier layout, reinstall, the 32-bit and the 64-bit package replacing
each other, an upgrade that fails on purpose, repair and removal as Add/Remove Programs starts
them, and REMOVE=Complete, at the row's UI level and with a copy of the program the user started
elsewhere, checking after each step the folder, the catalogue, the user's copy, the maker's key,
the registered products and what Add/Remove Programs shows."""

import dataclasses
import filecmp
import os
import re
import shutil
import subprocess

import pytest

from harness import SOURCE, run
from msi import ARCHES, build_of, msiinfo_table, other, package_of, wait_until, windows_path
# The fixtures of the Wine prefixes and the packages made for the table.


def fail(message):
    pytest.fail(message, pytrace=False)


@pytest.fixture(scope="session")
def clone(tmp_path_factory):
    """The clone named through a path with a blank and a letter beyond ASCII, as a clone in such a
    folder is, with a package an earlier version left in each build folder, which is not this
    version's: the packages are this version's, found there."""
    spelled = tmp_path_factory.mktemp("clone") / "the clone Ș"
    spelled.symlink_to(SOURCE)
    leftovers = []
    try:
        for arch in ARCHES:
            old = build_of(arch) / f"KORVEX-Remote-0.0.0-{arch}.msi"
            if not old.exists():
                leftovers.append(old)
                old.write_text("not a package\n")
        yield spelled
    finally:
        for old in leftovers:
            old.unlink(missing_ok=True)


# --- what the packages hold --------------------------------------------------------------------

def no_script_actions(package, arch, scratch):
    """Windows Installer does not bring the script engine that script actions need. The low six
    bits of an action's type name its kind; 5, 6, 21, 22, 37, 38, 53 and 54 are JScript and
    VBScript ones."""
    for action, kind, *_ in msiinfo_table(package, "CustomAction"):
        if int(kind) & 63 in (5, 6, 21, 22, 37, 38, 53, 54):
            fail(f"{package}: {action} is a script action (type {kind})")


def actions_dll(package, arch, scratch):
    """The actions DLL is of the package's architecture, exports its actions under their plain
    names and needs no DLL beyond Windows' own."""
    dll = scratch / "catalogueactions.dll"
    dll.write_bytes(subprocess.run(["msiinfo", "extract", package, "Binary.catalogueactions.dll"],
                                   check=True, capture_output=True).stdout)
    headers = run("x86_64-w64-mingw32-objdump", "-p", dll).stdout
    file_format = {"x86": "pei-i386", "x64": "pei-x86-64"}[arch]
    if not re.search(rf"file format {file_format}$", headers, re.M):
        fail(f"{package}: the actions DLL is not {file_format}")
    for entry in ("CatalogueActionData", "PlaceCatalogue", "UnplaceCatalogue",
                  "RemoveSampleCatalogue", "RestoreSampleCatalogue", "EarlierFolderData",
                  "RecordEarlierFolder", "RestoreInstallPath"):
        if not re.search(rf"\] {entry}$", headers, re.M):
            fail(f"{package}: the actions DLL does not export {entry}")
    for needed in re.findall(r"^\tDLL Name: (.*)$", headers, re.M):
        if needed.lower() not in ("kernel32.dll", "advapi32.dll", "msi.dll", "msvcrt.dll"):
            fail(f"{package}: the actions DLL needs {needed}, which is not Windows' own")


def summary_language(package, arch, scratch):
    """The summary information names the product's language, as deployment tools read it."""
    product = dict(row[:2] for row in msiinfo_table(package, "Property")).get("ProductLanguage")
    template = re.search(r"^Template: .*;(.*)$", run("msiinfo", "suminfo", package).stdout, re.M)
    summary = template.group(1) if template else None
    if summary != product:
        fail(f"{package}: the summary's language is {summary}, the product's {product}")


def program_version(package, arch, scratch):
    """The program is listed with the file version of its version resource, and without a hash,
    which Windows Installer keeps for unversioned files only."""
    listed = next((row[4] for row in msiinfo_table(package, "File") if row[0] == "remote.exe"), "")
    strings = run("strings", "-el", build_of(arch) / "bin/remote.exe").stdout.split("\n")
    resource = strings[strings.index("FileVersion") + 1] if "FileVersion" in strings else ""
    if not listed or listed != resource:
        fail(f"{package}: remote.exe is listed with the version '{listed}', "
             f"its resource says '{resource}'")
    if any(row[0] == "remote.exe" for row in msiinfo_table(package, "MsiFileHash")):
        fail(f"{package}: remote.exe is listed with a hash, as an unversioned file")


@pytest.mark.parametrize("arch", ARCHES)
@pytest.mark.parametrize("check", [no_script_actions, actions_dll, summary_language,
                                   program_version], ids=lambda check: check.__name__)
def test_package(check, arch, clone, tmp_path):
    check(package_of(arch, clone), arch, tmp_path)


# --- the table ---------------------------------------------------------------------------------

@dataclasses.dataclass
class Row:
    """One run: the package installed first (the other replaces it and is replaced in turn); the
    folder (the default one, or one given at the first install: custom, C:\\Programe Ș\\KR\\, or
    long, one longer than 260 characters); whether the user puts a catalogue of their own in
    place of the sample; whether the maker's key is there already, shared with another product;
    whether the script engine works; the layout of the earlier release (script needs the engine;
    none: this version is installed first, as the earlier releases cannot find a long folder
    again); the UI level of the upgrades, repair and removals (qn, qr, or full as a double-click
    gets); whether the user deleted lista.dat before REMOVE=Complete; and whether the program
    file is deleted (by the user, or an antivirus program) before each step after the upgrade
    from the earlier release."""
    arch: str
    place: str
    mine: str
    shared: str
    engine: str
    layout: str
    ui: str
    last: str
    program: str

    def id(self, number):
        return (f"{number}-{self.arch}-{self.place}-{self.mine}-"
                f"{'shared' if self.shared == 'yes' else 'unshared'}-jscript-{self.engine}-"
                f"from-{self.layout}-{self.ui}-list-{self.last}-exe-{self.program}")


ROWS = [Row(*line.split()) for line in (
    "x64 default sample no on script qr kept kept",
    "x64 custom own yes off native full kept kept",
    "x86 default own no on script full kept kept",
    "x86 custom sample yes off native qn deleted kept",
    "x64 custom own yes on native qn kept deleted",
    "x86 long own no on none qr kept kept",
)]

# A folder with a letter that no Windows-125x code page has (Ș, S with a comma below), and one
# longer than 260 characters.
CUSTOM = "C:\\Programe Ș\\KR\\"
LONG = "C:\\Programe lungi\\" + "".join(f"Catalogul de programe pe CD {n:02d}\\"
                                        for n in range(1, 10))
DEFAULT = {"x64": "C:\\Program Files\\KORVEX Remote\\",
           "x86": "C:\\Program Files (x86)\\KORVEX Remote\\"}
SAMPLE = SOURCE / "data/lista.dat"


class Run:
    """The state of one row's run in its prefix, and the checks made after each step."""

    def __init__(self, row, prefix):
        self.row = row
        self.prefix = prefix
        self.mine = row.mine
        self.windows_folder = {"custom": CUSTOM, "long": LONG}.get(row.place, DEFAULT[row.arch])
        self.chosen = [] if row.place == "default" else [f"INSTALLDIR={self.windows_folder}"]
        self.folder = prefix.unix_path(self.windows_folder)
        self.tools = prefix.drive_c / "Tools"
        self.own = prefix.folder / "own.dat"
        self.own.write_bytes(
            "[05/2026]Utilitare\tEditorul casei\tEditorul de texte al biroului\t;\r\n".encode())
        self.tools_catalogue = prefix.folder / "tools.dat"
        self.tools_catalogue.write_bytes(
            "[06/2026]Utilitare\tArhivatorul casei\tCopia din C:\\Tools\t;\r\n".encode())

    def msiexec(self, ui, action, target, *properties, message):
        if not self.prefix.msiexec(ui, action, target, *properties):
            fail(message)

    def products(self):
        return len(self.prefix.arp_keys())

    def walk(self, top):
        for folder, folders, files in os.walk(top):
            for name in folders + files:
                yield os.path.join(folder, name), name.lower()

    def strays(self, step, folder=None):
        """No program or sample anywhere but in FOLDER and the user's copy in C:\\Tools\\, which
        is as the user left it."""
        allowed = {str(self.tools / "remote.exe")}
        if folder:
            allowed |= {str(folder / "remote.exe"), str(folder / "lista.dat.sample")}
        found = sorted(path for path, name in self.walk(self.prefix.drive_c)
                       if name in ("remote.exe", "lista.dat.sample") and path not in allowed)
        if found:
            fail(f"{step}: " + "\n".join(found))
        if self.tools.exists() and not (
                filecmp.cmp(self.tools / "remote.exe", build_of(self.row.arch) / "bin/remote.exe",
                            shallow=False)
                and filecmp.cmp(self.tools / "lista.dat", self.tools_catalogue, shallow=False)):
            fail(f"{step} changed the copy in C:\\Tools")

    def shared_untouched(self, step):
        if self.row.shared != "yes":
            return
        maker = self.prefix.MAKER[self.row.arch]
        if self.prefix.value(maker, "Shared Setting") != "keep me":
            fail(f"{step} changed or removed the other product's value")
        if self.prefix.value(maker + "\\OtherProduct", "Licence") != "ABCD-1234":
            fail(f"{step} changed or removed the other product's key")

    def installed(self, step, arch, expected, earlier=False):
        """After STEP the package of ARCH is the one product registered, in the row's folder,
        with its program, sample, icon and shortcut, and nothing of it elsewhere; "Install Path"
        is that folder in ARCH's view of the registry and in no other; lista.dat is the file
        EXPECTED; Add/Remove Programs shows the folder and no "Change" (not for an earlier
        release)."""
        folder = self.folder
        program = folder / "remote.exe"
        if not (program.is_file() and filecmp.cmp(program, build_of(arch) / "bin/remote.exe",
                                                  shallow=False)):
            fail(f"{step}: {program} is not the {arch} program")
        if not ((folder / "lista.dat.sample").is_file() and (folder / "remote.ico").is_file()):
            fail(f"{step}: no sample catalogue or icon in {folder}")
        self.strays(step, folder)
        if not any(os.path.basename(path) == "KORVEX Remote.lnk"
                   for path, _ in self.walk(self.prefix.drive_c)):
            fail(f"{step}: no Start-menu shortcut")
        if (products := self.products()) != 1:
            fail(f"{step}: {products} products registered instead of one")
        if (path := self.prefix.install_path(arch)) != self.windows_folder:
            fail(f"{step}: Install Path is '{path}'")
        if self.prefix.install_path(other(arch)):
            fail(f"{step}: Install Path is left in the other view of the registry")
        catalogue = folder / "lista.dat"
        if not (catalogue.is_file() and filecmp.cmp(catalogue, expected, shallow=False)):
            fail(f"{step}: lista.dat is not {expected.name}")
        self.shared_untouched(step)
        if earlier:
            return
        key = self.prefix.arp_keys()[0]
        if (shown := self.prefix.value(key, "InstallLocation")) != self.windows_folder:
            fail(f"{step}: Add/Remove Programs shows the folder '{shown}'")
        if self.prefix.value(key, "NoModify") != "dword:00000001":
            fail(f"{step}: Add/Remove Programs offers Change")

    def removed(self, step):
        """Nothing of the package is left but a catalogue of the user's own, and the maker's key
        only while another product keeps something in it."""
        folder = self.folder
        left = [path for path, name in self.walk(self.prefix.drive_c)
                if "korvex" in name and path != str(folder)]
        left += [path for path, name in self.walk(folder) if os.path.basename(path) != "lista.dat"]
        if left:
            fail(f"{step} left: " + "\n".join(left))
        self.strays(step)
        if self.mine == "own":
            catalogue = folder / "lista.dat"
            if not (catalogue.is_file() and filecmp.cmp(catalogue, self.own, shallow=False)):
                fail(f"{step} did not keep the user's catalogue")
        elif folder.exists():
            fail(f"{step} left {folder}")
        if self.prefix.install_path("x64") or self.prefix.install_path("x86"):
            fail(f"{step} left Install Path")
        if self.row.shared == "no" and any(map(self.prefix.key_exists, self.prefix.MAKER.values())):
            fail(f"{step} left the maker's key")
        if self.products() != 0:
            fail(f"{step}: a product is still registered")
        self.shared_untouched(step)

    def share_key(self):
        """Another product's value and subkey under the maker's key, in the view of its own
        build."""
        maker = self.prefix.MAKER[self.row.arch]
        self.prefix.reg("add", maker, "/v", "Shared Setting", "/d", "keep me", "/f")
        self.prefix.reg("add", maker + "\\OtherProduct", "/v", "Licence", "/d", "ABCD-1234", "/f")

    def start_once(self, windows_folder, arch):
        """Starts the program of ARCH in WINDOWS_FOLDER, waits until it has recorded its folder,
        then closes its window as a user would (taskkill without /f sends WM_CLOSE) and expects
        exit code 0 and the folder in the program's view of the registry. The package writes the
        same value, so it goes first."""
        self.prefix.reg("delete", self.prefix.MAKER[arch], "/v", "Install Path", "/f")
        program = self.prefix.start(windows_folder + "remote.exe")
        try:
            wait_until(lambda: self.prefix.install_path(arch), 300)
            self.prefix.wine("taskkill", "/im", "remote.exe")
            status = program.wait(timeout=120)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        if status != 0:
            fail(f"the {arch} remote.exe in {windows_folder} ended with exit code {status}")
        if (path := self.prefix.install_path(arch)) != windows_folder:
            fail(f"the {arch} program in {windows_folder} recorded Install Path '{path}'")

    def start_tools(self):
        """The user's own copy of the program of the row's build in C:\\Tools\\, with a catalogue
        of the user's own, started there once, so that it records C:\\Tools\\ as "Install
        Path"."""
        self.tools.mkdir(parents=True, exist_ok=True)
        shutil.copy(build_of(self.row.arch) / "bin/remote.exe", self.tools / "remote.exe")
        shutil.copy(self.tools_catalogue, self.tools / "lista.dat")
        self.start_once("C:\\Tools\\", self.row.arch)

    def lose_program(self):
        """In the rows that delete it, the installed program file is gone, as when the user or
        an antivirus program deleted it; the installer must still find its folder."""
        if self.row.program != "kept":
            (self.folder / "remote.exe").unlink()

    def jscript(self):
        """JScript working or disabled for the whole prefix, as WINEDLLOVERRIDES=jscript=d would
        (Wine reads the override on each start), and a script run to see that it is so."""
        overrides = "HKCU\\Software\\Wine\\DllOverrides"
        if self.row.engine == "off":
            self.prefix.reg("add", overrides, "/v", "jscript", "/d", "", "/f")
        probe = self.prefix.folder / "probe.txt"
        script = self.prefix.folder / "probe.js"
        target = windows_path(probe).replace("\\", "\\\\")
        script.write_text('new ActiveXObject("Scripting.FileSystemObject")'
                          f'.CreateTextFile("{target}").Close();\r\n')
        self.prefix.wine("wscript", "//B", windows_path(script))
        state = "on" if probe.exists() else "off"
        if state != self.row.engine:
            fail(f"JScript is {state}, not {self.row.engine}")


@pytest.mark.parametrize("row", ROWS, ids=[row.id(number) for number, row in enumerate(ROWS, 1)])
def test_row(row, prefix, packages, clone):
    """Before the upgrade and before the removal the user starts a copy of the program in
    C:\\Tools\\, which records that folder as "Install Path"; after the upgrade the installed
    program is started once, to see that program and package agree on the registry."""
    arch = row.arch
    state = Run(row, prefix)
    folder = state.folder
    state.jscript()
    if row.shared == "yes":
        state.share_key()
    package = package_of(arch, clone)
    rebuilt = packages / f"rebuilt-{arch}.msi"
    if row.layout == "none":
        earlier, earlier_catalogue = package, SAMPLE
        refused = packages / f"earlier-native-{arch}.msi"
    else:
        earlier = refused = packages / f"earlier-{row.layout}-{arch}.msi"
        earlier_catalogue = packages / "earlier-sample.dat"

    state.msiexec("qn", "/i", earlier, *state.chosen, message="the earlier package did not install")
    state.installed("installing the earlier version", arch, earlier_catalogue, earlier=True)
    if row.mine == "own":
        shutil.copy(state.own, folder / "lista.dat")
        expected = state.own
    else:
        expected = SAMPLE

    # On Windows the failed upgrade puts the earlier version back as it was. Wine cannot: it
    # removes the earlier version in an msiexec of its own, committed at once, and gives the
    # rollback actions no CustomActionData, so a sample copied by the failed install stays.
    # What it shows: the installer fails, keeps the user's catalogue byte for byte and
    # registers nothing of the failed version; then the earlier version is put back by hand,
    # without the leftover sample.
    if prefix.msiexec("qn", "/i", packages / f"failing-{arch}.msi"):
        fail("the package that fails on purpose installed")
    if row.mine == "own":
        if not filecmp.cmp(folder / "lista.dat", state.own, shallow=False):
            fail("the failed upgrade did not keep the user's catalogue")
    else:
        (folder / "lista.dat").unlink(missing_ok=True)
    if state.products() != 0:
        fail("the failed upgrade left a product registered")
    state.msiexec("qn", "/i", earlier, *state.chosen, message="the earlier package did not install")
    state.installed("putting the earlier version back", arch,
                    state.own if row.mine == "own" else earlier_catalogue, earlier=True)

    state.start_tools()
    state.msiexec(row.ui, "/i", rebuilt, message="the upgrade did not install")
    state.installed("the upgrade", arch, expected)
    if prefix.msiexec("qn", "/i", refused):
        fail("the earlier package installed over the later one")
    state.installed("refusing the earlier version", arch, expected)
    # Wine starts no program from a folder longer than 260 characters.
    if row.place != "long":
        state.start_once(state.windows_folder, arch)

    state.lose_program()
    state.msiexec(row.ui, "/i", package_of(other(arch), clone),
                  message=f"the {other(arch)} package did not replace the {arch} one")
    state.installed(f"replacing by the {other(arch)} package", other(arch), expected)
    state.lose_program()
    state.msiexec(row.ui, "/i", package,
                  message=f"the {arch} package did not replace the {other(arch)} one")
    state.installed(f"replacing by the {arch} package again", arch, expected)
    state.lose_program()
    state.msiexec(row.ui, "/i", rebuilt, message="the same version built again did not install")
    state.installed("reinstalling the same version", arch, expected)
    # Add/Remove Programs repairs and removes by product code, from the package Windows keeps.
    state.lose_program()
    state.msiexec(row.ui, "/i", prefix.product_code(), "REINSTALL=ALL", "REINSTALLMODE=omus",
                  message="the repair failed")
    state.installed("the repair", arch, expected)

    state.start_tools()
    state.lose_program()
    state.msiexec(row.ui, "/x", prefix.product_code(), message="the package did not uninstall")
    state.removed("the removal")
    if row.mine == "own" and not re.search(
            rb"RemoveSampleCatalogue: keeps .*lista.dat: it is not the sample",
            prefix.log.read_bytes()):
        fail("the removal did not log that it kept the user's catalogue")
    state.msiexec("qn", "/i", package, *state.chosen, message="the package did not install again")
    state.installed("installing again", arch, expected)
    if row.last != "kept":
        (folder / "lista.dat").unlink()
    state.lose_program()
    state.msiexec(row.ui, "/i", package, "REMOVE=Complete", message="REMOVE=Complete failed")
    if row.last != "kept":
        state.mine = "sample"
    state.removed("REMOVE=Complete")

    # What the user left goes; then nothing of the product is anywhere in the prefix.
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(state.tools, ignore_errors=True)
    left = [path for path, name in state.walk(prefix.drive_c) if "korvex" in name]
    if left:
        fail("left after the row: " + "\n".join(left))
