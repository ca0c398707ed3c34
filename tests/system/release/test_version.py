"""The version must be higher than the last tagged release's (vVERSION, the tag a release gets)
whenever the packages differ."""

import re
import subprocess

import pytest

from releasing import RELEASES, VERSION, clone, release, run


def version_problem(checkout, tmp_path):
    """What is wrong with the version of the commit checked out in CHECKOUT against the last
    release tagged before it, or None: it must be higher, or the same with the same packages,
    which only a release of the tagged commit can tell. With no release tagged yet there is
    nothing to compare."""
    described = subprocess.run(["git", "-C", checkout, "describe", "--tags", "--abbrev=0",
                                "--match", "v[0-9]*", "HEAD^"], capture_output=True, text=True)
    if described.returncode != 0:
        return None
    tag = described.stdout.strip()
    tagged = tag[1:]
    ours = re.search(r"^project\(korvex_remote VERSION ([0-9.]+) ",
                     (checkout / "CMakeLists.txt").read_text(), re.M)[1]
    compare = lambda relation: subprocess.run(["dpkg", "--compare-versions", ours, relation,
                                               tagged]).returncode == 0
    if compare("eq"):
        made = release(clone("tagged", tag, tmp_path), tmp_path / "tagged.log")
        if (made / "SHA256SUMS").read_bytes() != (RELEASES / "unsigned-a/SHA256SUMS").read_bytes():
            return f"version {ours} is {tag}'s, whose packages differ"
    elif not compare("gt"):
        return f"version {ours} is not higher than the last release's, {tag}"
    return None


def test_version_grows_past_the_last_release(tmp_path):
    # A clone of its own, as the first release's: the tags are those of the source.
    problem = version_problem(clone("a", into=tmp_path), tmp_path)
    assert problem is None, f"the version must be raised: {problem}"


# A clone with a release tagged on the commit before this one: a later release's tag refuses
# this version, an earlier one's passes it.
@pytest.mark.parametrize("tag,refused", [(f"v9.{VERSION}", True), ("v0.1", False)],
                         ids=["later-tag", "earlier-tag"])
def test_version_against_a_tag(tag, refused, tmp_path):
    checkout = clone("tags", into=tmp_path)
    run("git", "-C", checkout, "tag", tag, "HEAD^")
    problem = version_problem(checkout, tmp_path)
    assert (problem is not None) == refused, problem or f"version {VERSION} passed after {tag}"
