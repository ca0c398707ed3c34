"""A user's compiler and linker flags, given as CXXFLAGS/LDFLAGS or as CMAKE_CXX_FLAGS/
CMAKE_EXE_LINKER_FLAGS, add to the presets' own (warnings, hardening, sanitizers, paths) rather
than replacing them or being ignored, and come after them so that they can override them. The
GoogleTest a cross build compiles keeps its own flags: neither ours nor the user's."""

import json
import os
import re

import pytest

from harness import run

USER_CXX = "-DUSER_CXX_FLAG"
USER_LD = "-Wl,--defsym=remote_user_flag=0"

# (preset, how the user gives the flags, whether the tree compiles a GoogleTest of its own)
CASES = [
    ("default", "environment", False),
    ("default", "cache", False),
    ("asan", "environment", False),
    ("windows-x64", "cache", True),
    ("windows-x86", "environment", True),
]


def cache_value(tree, name):
    text = (tree / "CMakeCache.txt").read_text()
    found = re.search(rf"^{name}:[A-Z]+=(.*)$", text, re.MULTILINE)
    assert found, f"{name} is not in {tree}/CMakeCache.txt"
    return found.group(1)


@pytest.mark.parametrize("preset,given,own_googletest", CASES,
                         ids=[f"{preset}-{given}" for preset, given, _ in CASES])
def test_user_flags_add_to_the_presets(source, tmp_path, preset, given, own_googletest):
    tree = tmp_path / "tree"
    environment = {k: v for k, v in os.environ.items() if k not in ("CXXFLAGS", "LDFLAGS")}
    command = ["cmake", "--preset", preset, "-B", tree]
    if given == "environment":
        environment |= {"CXXFLAGS": USER_CXX, "LDFLAGS": USER_LD}
    else:
        command += [f"-DCMAKE_CXX_FLAGS={USER_CXX}", f"-DCMAKE_EXE_LINKER_FLAGS={USER_LD}"]
    run(*command, cwd=source, env=environment)

    ours, googletest = [], []
    for entry in json.loads((tree / "compile_commands.json").read_text()):
        (googletest if "/googletest/" in entry["file"] else ours).append(entry)
    assert ours and bool(googletest) == own_googletest
    # Every preset's warnings are errors; the user's flags come after all of the presets'.
    for entry in ours:
        assert "-Werror" in entry["command"] and USER_CXX in entry["command"], entry["file"]
    presets_cxx = cache_value(tree, "REMOTE_CXX_FLAGS")
    for entry in ours:
        assert f"{presets_cxx} {USER_CXX}" in entry["command"], entry["file"]
    for entry in googletest:
        assert "-Werror" not in entry["command"] and USER_CXX not in entry["command"], \
            entry["file"]

    link = next(tree.glob("*/CMakeFiles/remote.dir/link.txt")).read_text()
    assert USER_LD in link
    presets_ld = cache_value(tree, "REMOTE_EXE_LINKER_FLAGS")
    if presets_ld:
        assert f"{presets_ld} {USER_LD}" in link
