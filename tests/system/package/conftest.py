"""What the package's tables share: the Debian roots they use, a fresh one per case, and the check
that a case leaves this machine's own dpkg database and /var/lib/registry as they were."""

import pathlib

import pytest

from harness import run
from roots import base_root
from versions import VERSIONS, this_deb


@pytest.fixture(scope="session")
def versions():
    if not this_deb().is_file():
        pytest.fail(f"no package in {VERSIONS}: its setup test (package.versions) makes it",
                    pytrace=False)
    return VERSIONS


@pytest.fixture
def fresh_root(versions, tmp_path):
    """fresh_root(NAME): a root of the case's own, unpacked from the cached one (roots.base_root);
    it goes when the case ends, however it ends."""
    made = []

    def make(name):
        base = base_root(name)
        if not (base.folder / "base.tar").is_file():
            pytest.fail(f"no {name} root in {base.folder}: its setup test "
                        f"(package.root-{base.suite}) makes it", pytrace=False)
        made.append(base.copy(tmp_path / "roots"))
        return made[-1]

    yield make
    for root in made:
        root.remove()


def host_state():
    state = [run("dpkg-query", "-W").stdout, run("md5sum", "/var/lib/dpkg/status").stdout]
    registry = pathlib.Path("/var/lib/registry")
    if registry.exists():
        state += [run("find", registry, "-printf", "%p %y %s %T@\\n").stdout,
                  run("find", registry, "-type", "f", "-exec", "md5sum", "{}", "+").stdout]
    else:
        state.append("no /var/lib/registry")
    return sorted("".join(state).splitlines())


@pytest.fixture(autouse=True)
def unchanged_host():
    """The package goes only into roots: what it would change here must be as it was, also when
    something else changed it meanwhile, so that two runs, or a run beside a manual try of the
    package, never disturb each other."""
    before = host_state()
    yield
    after = host_state()
    if after != before:
        changed = sorted(set(before) ^ set(after))
        pytest.fail("this machine's dpkg database or /var/lib/registry changed:\n"
                    + "\n".join(changed), pytrace=False)
