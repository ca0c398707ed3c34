"""The package's steps on Debian 12, row by row, each row in a fresh root of its own: installs,
upgrades, downgrades (to an earlier version of this layout, to both sets of maintainer scripts of
0.99.4.1 and to the layout that shipped lista.dat), reinstalls, upgrades that fail during their
unpack, removal and purge, with the sample catalogue or one of the user's own (a file, a link, a
folder), a maker's key shared with another product or none, and a lista.dat.kept of the user's or
none; then rows of their own for other filesystems, a full disk, a hard link, an immutable
catalogue, a killed step and a catalogue left aside. The steps themselves, and what is checked
after each (the installed version, the catalogue, the program used in an X server), are the
functions of steps.sh, which runs inside the root."""

import shlex
import shutil

import pytest

from harness import SOURCE
from versions import RELEASED, field

# Which package a step installs, by name in the folder of versions, and the sample the catalogue
# then is if the user has none of their own.
THIS, EARLIER, OLD, SAME, RELEASE = "korvex-remote", "earlier", "old", "same", "release"
SAMPLE = {THIS: "sample.dat"}


def install(name, package):
    return ("install_step", name, package)


def upgrade(name):
    """An upgrade to this version as apt-get install does it, after which the installed maintainer
    scripts must be this version's."""
    return ("upgrade_step", name, THIS)


def failed_upgrade(name, installed):
    return ("fail_upgrade", name, installed)


# Each segment starts from this version freshly installed over the row's catalogue, which is
# where the one before it ends.
SEGMENTS = {
    "versions": lambda mine: [
        install("the downgrade to an earlier version", EARLIER),
        install("the upgrade", THIS),
        install("the reinstall", THIS),
        # An unchanged sample is taken away, never put aside.
        *([] if mine == "sample" else
          [("refused_step", "the downgrade to the earlier layout over a catalogue left aside")]),
        failed_upgrade("the failed upgrade", THIS),
    ],
    "earlier-layout": lambda mine: [
        install("the downgrade to the earlier layout", OLD),
        failed_upgrade("the failed upgrade from the earlier layout", OLD),
        install("the upgrade from the earlier layout", THIS),
    ],
    # The packages of 0.99.4.1 with other maintainer scripts: a later one's that kept the catalogue
    # aside as lista.dat.kept beside it, and the released one's.
    "later-scripts": lambda mine: [
        install(f"the downgrade to the later scripts of {RELEASED}", SAME),
        failed_upgrade(f"the failed upgrade from the later scripts of {RELEASED}", SAME),
        upgrade(f"the upgrade from the later scripts of {RELEASED}"),
    ],
    "released-scripts": lambda mine: [
        install("the downgrade to the released scripts", RELEASE),
        failed_upgrade("the failed upgrade from the released scripts", RELEASE),
        ("make_kept",),
        upgrade("the upgrade from the released scripts"),
        install("the reinstall over the user's lista.dat.kept", THIS),
        ("removal",),
        install("the install after the removal", THIS),
        ("purge_all",),
    ],
}

# What stands in the catalogue's place before the first install, whether the maker's key is there
# already, shared with another product, and whether the user makes a lista.dat.kept of their own.
CATALOGUES = {
    "sample": ("sample", "no", "no"),
    "own-catalogue": ("own", "yes", "yes"),
    "link": ("link", "yes", "no"),
    "folder": ("folder", "no", "yes"),
}

OWN_ROWS = {
    "full-disk": "row_full_disk",
    "other-filesystems": "row_other_filesystems",
    "immutable": "row_immutable",
    "killed-then-removed": "row_killed_removed",
    "killed-then-purged": "row_killed_purged",
    "killed-then-installed": "row_killed_installed",
    "aside-taken": "row_aside_taken",
}

ROWS = {
    **{f"bookworm-{catalogue}-{segment}": [("begin", *CATALOGUES[catalogue]), ("fresh_install",),
                                           *steps(CATALOGUES[catalogue][0])]
       for catalogue in CATALOGUES for segment, steps in SEGMENTS.items()},
    **{f"bookworm-{row}": [(function,)] for row, function in OWN_ROWS.items()},
}


def call(step, versions, inside):
    """STEP as the line of shell that runs it, its package named by its file, version and sample
    inside the root."""
    function, *arguments = step
    if function in ("install_step", "upgrade_step", "fail_upgrade"):
        name, package = arguments
        deb = versions / f"{package}.deb"
        arguments = [name, f"{inside}/{package}.deb", field(deb, "Version"),
                     f"{inside}/{SAMPLE.get(package, 'earlier-sample.dat')}"]
        if function == "fail_upgrade":
            del arguments[1]
    return shlex.join([function, *arguments])


@pytest.mark.parametrize("row", ROWS)
def test_steps(row, versions, fresh_root):
    root = fresh_root("bookworm")
    inside = "/tmp/steps"
    steps = root.path(inside)
    shutil.copytree(versions, steps)
    for script in ("xvfb.sh", "fail.sh"):
        shutil.copy(SOURCE / "scripts/lib" / script, steps)
    shutil.copy(SOURCE / "tests/system/package/steps.sh", steps)
    (steps / "row.sh").write_text("".join(call(step, versions, inside) + "\n"
                                          for step in ROWS[row]))
    done = root.run("bash", f"{inside}/steps.sh", f"{inside}/row.sh", check=False)
    print(done.stdout)
    if done.returncode != 0:
        pytest.fail(f"{row} ended with {done.returncode}:\n{done.stdout}{done.stderr}",
                    pytrace=False)
