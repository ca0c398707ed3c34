"""Debian roots for the system tests, made and entered through scripts/debian/debian-root.sh, the one
implementation of both (the shell tests source it too):

    root = DebianRoot("bookworm", ["xvfb", "xdotool"], home / "roots")
    root.make()                  # debootstraps the base once, then unpacks a fresh root from it
    row = root.copy(tmp_path)    # another fresh root from the same base, for a test of its own
    kept = row.snapshot("name")  # the root as it is now, the base of the root "name"
    row.install(deb)             # apt-get install of files or names, with their dependencies
    row.run("dpkg-query", "-W")  # a command inside, in mount and PID namespaces of its own
    row.path("/opt")             # where a path of the root is on this machine
    row.remove()

A command that fails raises RootError with what it printed."""

import os
import pathlib
import shutil
import subprocess

LIBRARY = pathlib.Path(__file__).resolve().parents[2] / "scripts/debian/debian-root.sh"


class RootError(AssertionError):
    pass


class DebianRoot:
    def __init__(self, suite, tools, home, name=None):
        self.suite = suite
        self.tools = ",".join(tools)
        self.home = pathlib.Path(home)
        self.name = name or suite
        # The folder debian-root.sh keeps for this name: the base, the downloads, the root.
        self.folder = self.home / f"root-{self.name}"
        self.root = self.folder / "root"

    def _shell(self, function, *arguments, check=True, **options):
        script = 'source "$0"; root=$1 root_home=$2; shift 2; "$@"'
        done = subprocess.run(
            ["bash", "-c", script, LIBRARY, self.root, self.folder, function,
             *map(str, arguments)],
            capture_output=True, text=True, env={**os.environ, "DEBIAN_ROOTS": str(self.home)},
            **options)
        if check and done.returncode != 0:
            raise RootError(f"{function} {' '.join(map(str, arguments))} in the {self.suite} root "
                            f"{self.root} ended with {done.returncode}:\n{done.stdout}{done.stderr}")
        return done

    def make(self):
        """A fresh root, unpacked from the base, which is bootstrapped first if there is none of
        these tools yet."""
        self.home.mkdir(parents=True, exist_ok=True)
        self._shell("debian_root", self.suite, self.tools, self.name)
        return self

    def copy(self, home, name=None):
        """A fresh root of its own in HOME from this one's base, without bootstrapping: the base is
        shared, the downloaded packages are linked, and apt's lock on them is the copy's own."""
        other = DebianRoot(self.suite, self.tools.split(","), home, name or self.name)
        (other.folder / "cache").mkdir(parents=True, exist_ok=True)
        base = self.folder / "base.tar"
        (other.folder / "base.tar").unlink(missing_ok=True)
        (other.folder / "base.tar").symlink_to(base)
        shutil.copy(base.with_name("base.tar.stamp"), other.folder / "base.tar.stamp")
        # The packages only: apt's lock is taken on the file's inode, so a linked one is shared.
        shutil.rmtree(other.folder / "cache/apt", ignore_errors=True)
        (other.folder / "cache/apt").mkdir()
        for deb in (self.folder / "cache/apt").glob("*.deb"):
            os.link(deb, other.folder / "cache/apt" / deb.name)
        return other.make()

    def snapshot(self, name):
        """This root as it is now kept as the base of the root NAME beside it, whose make()
        unpacks a fresh copy of it, with this root's downloads linked."""
        other = DebianRoot(self.suite, self.tools.split(","), self.home, name)
        (other.folder / "cache/apt").mkdir(parents=True, exist_ok=True)
        for deb in (self.folder / "cache/apt").glob("*.deb"):
            (other.folder / "cache/apt" / deb.name).unlink(missing_ok=True)
            os.link(deb, other.folder / "cache/apt" / deb.name)
        base = other.folder / "base.tar"
        subprocess.run(["tar", "--numeric-owner", "-C", self.root, "-cf", f"{base}.new", "."],
                       check=True)
        os.replace(f"{base}.new", base)
        shutil.copy(self.folder / "base.tar.stamp", other.folder / "base.tar.stamp")
        return other

    def run(self, *command, check=True, **options):
        return self._shell("in_root", *command, check=check, **options)

    def apt_get(self, *arguments, check=True):
        return self._shell("root_apt_get", *arguments, check=check)

    def install(self, *packages):
        """Installs files (copied into the root) or names, with their dependencies."""
        return self._shell("install_in_root", *packages)

    def path(self, path):
        return self.root / str(path).lstrip("/")

    def remove(self):
        """Takes the root away, also one a failed test left with immutable files."""
        if not self.root.exists():
            return
        done = subprocess.run(["rm", "-rf", self.root], capture_output=True)
        if done.returncode != 0:
            subprocess.run(["chattr", "-R", "-f", "-i", self.root])
            subprocess.run(["rm", "-rf", self.root], check=True)
