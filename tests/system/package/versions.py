"""The package built here and the other versions of it that the Debian 12 rows go between, all in
one folder (VERSIONS) that the setup test fills:

- korvex-remote.deb: this version, as scripts/debian/make-deb.sh builds it;
- earlier.deb: this package's layout and maintainer scripts, as a version after every package that
  shipped lista.dat;
- release.deb and same.deb: this layout (the sample as lista.dat.sample) with the maintainer scripts
  that packages of 0.99.4.1 had, the released one's (7fbe5b5) and a later one's (1ed99e6), read from
  those commits (the clone's history is needed);
- old.deb: the layout of the packages before, also 0.99.4.1, which shipped the sample as lista.dat
  and had only the postinst and postrm below;
- killed.deb: old.deb with a preinst that kills dpkg, which is how a step ends whose dpkg is killed
  right after the installed version's prerm;
- failing.deb: a later version whose unpack fails for real, since it brings a file that another
  installed package, holder.deb, already holds.
The earlier versions carry a shorter sample (earlier-sample.dat; sample.dat is this one's), so that
each step shows whether it replaced an unchanged sample and kept everything else."""

import shutil

from harness import SOURCE, WORK, run

VERSIONS = WORK / "versions"
FOLDER = "opt/korvex-remote"
HELD = "usr/share/korvex-remote-holder/held"
RELEASED = "0.99.4.1"
COMMITS = {"release": "7fbe5b5", "same": "1ed99e6"}

OLD_POSTINST = """#!/bin/sh
set -e

if [ "$1" = configure ]; then
    mkdir -p /var/lib/registry/HKEY_LOCAL_MACHINE/Software/Pellandor
fi

exit 0
"""
OLD_POSTRM = """#!/bin/sh
set -e

if [ "$1" = purge ]; then
    registry=/var/lib/registry
    rm -f "$registry/HKEY_LOCAL_MACHINE/Software/Pellandor/Install Path"
    for folder in HKEY_LOCAL_MACHINE/Software/Pellandor HKEY_LOCAL_MACHINE/Software \\
        HKEY_LOCAL_MACHINE ""; do
        rmdir "$registry/$folder" 2>/dev/null || break
    done
fi

exit 0
"""
KILLING_PREINST = '#!/bin/sh\nkill -KILL "$PPID"\nexit 1\n'


def field(deb, name):
    return run("dpkg-deb", "-f", deb, name).stdout.strip()


def repack(tree, version, deb):
    """Builds the package in TREE as VERSION, with its md5sums made anew."""
    control = tree / "DEBIAN/control"
    control.write_text("".join(f"Version: {version}\n" if line.startswith("Version: ") else line
                               for line in control.read_text().splitlines(keepends=True)))
    files = sorted(str(path.relative_to(tree)) for path in tree.rglob("*")
                   if path.is_file() and not path.is_symlink() and path.parts[len(tree.parts)] != "DEBIAN")
    sums = run("md5sum", "--", *files, cwd=tree).stdout if files else ""
    (tree / "DEBIAN/md5sums").write_text(sums)
    run("dpkg-deb", "-b", tree, deb)


def script(path, text):
    path.write_text(text)
    path.chmod(0o755)


def build(deb, scratch):
    """Fills VERSIONS from DEB, unpacking in SCRATCH."""
    shutil.rmtree(VERSIONS, ignore_errors=True)
    VERSIONS.mkdir(parents=True)
    shutil.copy(deb, VERSIONS / "korvex-remote.deb")
    sample = (SOURCE / "data/lista.dat").read_bytes()
    (VERSIONS / "sample.dat").write_bytes(sample)
    earlier_sample = b"".join(sample.splitlines(keepends=True)[:100])
    (VERSIONS / "earlier-sample.dat").write_bytes(earlier_sample)
    for layout in ("earlier", "release", "same", "old", "killed"):
        tree = scratch / layout
        run("dpkg-deb", "-R", deb, tree)
        (tree / FOLDER / "lista.dat.sample").write_bytes(earlier_sample)
        if layout in COMMITS:
            for name in ("preinst", "postinst", "prerm", "postrm"):
                text = run("git", "show", f"{COMMITS[layout]}:packaging/linux/{name}",
                           cwd=SOURCE).stdout
                script(tree / "DEBIAN" / name, text)
        elif layout in ("old", "killed"):
            (tree / FOLDER / "lista.dat.sample").rename(tree / FOLDER / "lista.dat")
            (tree / "DEBIAN/preinst").unlink()
            (tree / "DEBIAN/prerm").unlink()
            script(tree / "DEBIAN/postinst", OLD_POSTINST)
            script(tree / "DEBIAN/postrm", OLD_POSTRM)
            if layout == "killed":
                script(tree / "DEBIAN/preinst", KILLING_PREINST)
        repack(tree, "0.99.4.2" if layout == "earlier" else RELEASED, VERSIONS / f"{layout}.deb")
    tree = scratch / "failing"
    run("dpkg-deb", "-R", deb, tree)
    (tree / HELD).parent.mkdir(parents=True)
    (tree / HELD).write_text("held\n")
    repack(tree, field(deb, "Version") + ".1", VERSIONS / "failing.deb")
    tree = scratch / "holder"
    (tree / "DEBIAN").mkdir(parents=True)
    (tree / HELD).parent.mkdir(parents=True)
    (tree / HELD).write_text("held\n")
    (tree / "DEBIAN/control").write_text(
        "Package: korvex-remote-holder\nVersion: 1\nArchitecture: all\n"
        "Maintainer: nobody <nobody@pellandor.example>\n"
        "Description: holds a file that a later version of korvex-remote brings\n")
    run("dpkg-deb", "-b", tree, VERSIONS / "holder.deb")


def this_deb():
    return VERSIONS / "korvex-remote.deb"
