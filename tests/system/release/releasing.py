"""What the release tests share: where the releases are made and kept, how one is made, and the
throwaway keys and time-stamping authority of the signed ones. The setup tests (setup_release.py)
make the releases; the tests look at the copies kept in releases/NAME."""

import contextlib
import hashlib
import os
import pathlib
import re
import shutil
import socket
import subprocess
import tempfile
import time

from harness import SOURCE, WORK, run

VERSION = re.search(r"^project\(korvex_remote VERSION ([0-9.]+) ",
                    (SOURCE / "CMakeLists.txt").read_text(), re.M)[1]
# Only committed changes are tested: the clones take the commit.
COMMIT = subprocess.run(["git", "-C", SOURCE, "rev-parse", "HEAD"], capture_output=True,
                        text=True, check=True).stdout.strip()
KEYS = WORK / "keys"
# The commit all releases of a run are made from, taken once by the keys' setup test: a commit
# made while the releases are made is left to the next run.
PINNED = KEYS / "commit"
CLONES = WORK / "clones"
RELEASES = WORK / "releases"
ARCHES = ("x86", "x64")

# The second clone lies in a folder whose name has a blank and letters beyond ASCII; short, as
# gpg's sockets in the release's keyring there must fit in a socket's path.
SECOND = "Ștefan ăî"
# Each release the tests look at: the clone it is made in, its umask, its environment, and
# whether it is signed. The signed ones are made in the unsigned ones' clones, after them.
RELEASE_RUNS = {
    "unsigned-a": ("a", 0o022, {}, False),
    "unsigned-b": (SECOND, 0o002, {"TZ": "Pacific/Auckland"}, False),
    "signed-a": ("a", 0o022, {}, True),
    "signed-b": (SECOND, 0o022, {}, True),
}
# What a release holds, at its top.
RELEASE_ENTRIES = sorted([
    f"KORVEX-Remote-{VERSION}-x64.msi", f"KORVEX-Remote-{VERSION}-x64.zip",
    f"KORVEX-Remote-{VERSION}-x86.msi", f"KORVEX-Remote-{VERSION}-x86.zip", "SHA256SUMS",
    f"korvex-remote-{VERSION}.spdx.json", f"korvex-remote_{VERSION}_amd64.deb", "scoop",
    "screenshots", "winget"])
# Builds of the releases: each setup test that makes one is given this many cores.
JOBS = "3"


def clone(folder, commit=COMMIT, into=CLONES):
    """A fresh clone of the commit in INTO/FOLDER."""
    path = into / folder
    shutil.rmtree(path, ignore_errors=True)
    path.parent.mkdir(parents=True, exist_ok=True)
    run("git", "clone", "-q", "--no-checkout", SOURCE, path)
    run("git", "-C", path, "checkout", "-q", "--detach", commit)
    return path


def run_release(checkout, log, umask=0o022, **environment):
    """release.sh in CHECKOUT under UMASK with the variables added to the environment, its output
    in LOG; the finished process."""
    with open(log, "w") as output:
        return subprocess.run(["bash", checkout / "scripts/release.sh"], stdout=output,
                              stderr=subprocess.STDOUT, preexec_fn=lambda: os.umask(umask),
                              env={**os.environ, "JOBS": JOBS, **environment})


def release(checkout, log, umask=0o022, **environment):
    """The release made in CHECKOUT, as run_release; a failure fails with its last lines."""
    if run_release(checkout, log, umask, **environment).returncode != 0:
        tail = "".join(pathlib.Path(log).read_text().splitlines(True)[-20:])
        raise AssertionError(f"the release in {checkout} failed:\n{tail}")
    return checkout / "build/release"


def files_of(folder):
    """Each file under FOLDER with its SHA-256, by path; empty when there is no FOLDER."""
    folder = pathlib.Path(folder)
    return {path.relative_to(folder).as_posix(): hashlib.sha256(path.read_bytes()).hexdigest()
            for path in sorted(folder.rglob("*")) if path.is_file()} if folder.is_dir() else {}


def code_signing():
    """The release's settings for its throwaway code-signing certificate."""
    return {"SIGN_PKCS12": str(KEYS / "signer.p12"), "SIGN_PASSWORD_FILE": str(KEYS / "password")}


def channel_signing():
    """The release's settings for its throwaway OpenPGP key, and its address on 127.0.0.1, where
    the channel tests serve it."""
    return {"SIGN_OPENPGP_KEY": str(KEYS / "openpgp.asc"),
            "SIGN_OPENPGP_PASSWORD_FILE": str(KEYS / "openpgp.password"),
            "RELEASE_BASE_URL": (KEYS / "base-url").read_text().strip()}


def make_keys():
    """A code-signing certificate with its key in a PKCS#12 file with a password, an OpenPGP key
    with a passphrase, a time-stamping authority's certificate issued by a CA of its own, and a
    free port on 127.0.0.1 for the release's address: all in KEYS, made afresh, with the commit
    the releases are made from."""
    shutil.rmtree(KEYS, ignore_errors=True)
    KEYS.mkdir(mode=0o700, parents=True)
    (KEYS / "password").write_text(os.urandom(16).hex() + "\n")
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
        "-subj", "/CN=KORVEX Remote test signer", "-addext", "keyUsage=critical,digitalSignature",
        "-addext", "extendedKeyUsage=codeSigning", "-keyout", KEYS / "key.pem",
        "-out", KEYS / "certificate.pem")
    run("openssl", "pkcs12", "-export", "-in", KEYS / "certificate.pem", "-inkey",
        KEYS / "key.pem", "-passout", f"file:{KEYS / 'password'}", "-out", KEYS / "signer.p12")

    (KEYS / "openpgp.password").write_text(os.urandom(16).hex() + "\n")
    # The keyring in a short temporary folder, since gpg-agent makes its sockets there.
    with tempfile.TemporaryDirectory() as gnupg:
        gpg = ["gpg", "--homedir", gnupg, "--batch", "--quiet", "--pinentry-mode", "loopback",
               "--passphrase-file", KEYS / "openpgp.password"]
        run(*gpg, "--quick-gen-key", "KORVEX Remote test archive <archive@example.org>",
            "ed25519", "sign", "2d")
        (KEYS / "openpgp.asc").write_text(run(*gpg, "--armor", "--export-secret-keys").stdout)
        run("gpgconf", "--homedir", gnupg, "--kill", "all")

    tsa = KEYS / "tsa"
    tsa.mkdir(mode=0o700)
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
        "-subj", "/CN=KORVEX Remote test TSA CA", "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign", "-keyout", tsa / "ca.key",
        "-out", tsa / "ca.pem")
    run("openssl", "req", "-new", "-newkey", "rsa:2048", "-nodes",
        "-subj", "/CN=KORVEX Remote test TSA", "-keyout", tsa / "tsa.key", "-out", tsa / "tsa.csr")
    (tsa / "tsa.ext").write_text("extendedKeyUsage=critical,timeStamping\n"
                                 "keyUsage=critical,digitalSignature\n")
    run("openssl", "x509", "-req", "-in", tsa / "tsa.csr", "-CA", tsa / "ca.pem",
        "-CAkey", tsa / "ca.key", "-days", "2", "-set_serial", "2", "-extfile", tsa / "tsa.ext",
        "-out", tsa / "tsa.pem")

    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    (KEYS / "base-url").write_text(f"http://127.0.0.1:{port}/korvex-remote\n")
    PINNED.write_text(COMMIT + "\n")


@contextlib.contextmanager
def timestamping(folder):
    """The time-stamping authority (scripts/release/tsa.py) with the keys' certificate, serving
    from FOLDER (its own, so that two can serve at once) for as long as the block runs: yields
    its address."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(KEYS / "tsa", folder)
    with open(folder / "log", "w") as log:
        server = subprocess.Popen(["python3", SOURCE / "scripts/release/tsa.py", folder,
                                   str(os.getpid())], stderr=log)
    try:
        for _ in range(50):
            if (folder / "port").is_file() and (folder / "port").read_text().strip():
                break
            time.sleep(0.1)
        else:
            raise AssertionError(f"the time-stamping authority did not start: "
                                 f"{(folder / 'log').read_text()}")
        yield f"http://127.0.0.1:{(folder / 'port').read_text().strip()}/"
    finally:
        server.kill()
        server.wait()


def run_channels(script, *arguments, cwd=None, settings=None):
    """SCRIPT run by bash with scripts/release/channels.sh's functions and the release's OpenPGP
    settings (SETTINGS over them), and a TMPDIR of its own, where the keyrings go: bash's result
    and the names it left in that TMPDIR."""
    temporary = pathlib.Path(tempfile.mkdtemp())
    try:
        done = run("bash", "-c", f'source "$0"; fail() {{ echo "$*" >&2; exit 1; }}; {script}',
                   SOURCE / "scripts/release/channels.sh", *arguments, check=False, cwd=cwd,
                   env={**os.environ, **channel_signing(), **(settings or {}),
                        "TMPDIR": str(temporary)})
        return done, sorted(entry.name for entry in temporary.iterdir())
    finally:
        shutil.rmtree(temporary, ignore_errors=True)


def release_log(name):
    return RELEASES / f"{name}.log"


def make_release(name):
    """Makes the release NAME of RELEASE_RUNS and keeps a copy of it in RELEASES/NAME, its
    output in RELEASES/NAME.log. An unsigned one is made in a fresh clone."""
    folder, umask, environment, signed = RELEASE_RUNS[name]
    RELEASES.mkdir(parents=True, exist_ok=True)
    kept = RELEASES / name
    shutil.rmtree(kept, ignore_errors=True)
    if signed:
        checkout = CLONES / folder
        with timestamping(WORK / f"tsa-{name}") as url:
            made = release(checkout, release_log(name), umask, **environment, **code_signing(),
                           **channel_signing(), SIGN_TIMESTAMP_URL=url)
    else:
        checkout = clone(folder, PINNED.read_text().strip())
        if folder == SECOND:
            # Build folders as an earlier configuration left them, before the links went
            # without a time: a release made through them would carry link times.
            for build in ("build-windows-x86", "build-windows-x64",
                          "build/release-work/windows-x86", "build/release-work/windows-x64"):
                (checkout / build).mkdir(parents=True)
                (checkout / build / "CMakeCache.txt").write_text(
                    "CMAKE_EXE_LINKER_FLAGS:STRING=-static\nCMAKE_SHARED_LINKER_FLAGS:STRING=\n"
                    "CMAKE_MODULE_LINKER_FLAGS:STRING=\n")
        made = release(checkout, release_log(name), umask, **environment)
    shutil.copytree(made, kept, symlinks=True)
    made_from(name).write_text(run("git", "-C", checkout, "rev-parse", "HEAD").stdout)


def made_from(name):
    """The file that holds the commit the release NAME was made from."""
    return RELEASES / f"{name}.commit"


def package_name(arch):
    return f"KORVEX-Remote-{VERSION}-{arch}"


def shipped(release, arch, what, into):
    """A file of the release as it is shipped, taken out into INTO: "installer", the installer;
    "actions", the actions DLL in it; "installed program" and "installed licence", what it
    installs; "portable program" and "portable licence", what the zip holds."""
    name = package_name(arch)
    installer = release / f"{name}.msi"
    into.mkdir(parents=True, exist_ok=True)
    if what == "installer":
        return installer
    if what == "actions":
        with open(into / "catalogueactions.dll", "wb") as dll:
            subprocess.run(["msiinfo", "extract", installer, "Binary.catalogueactions.dll"],
                           stdout=dll, check=True)
        return into / "catalogueactions.dll"
    kind, _, member = what.partition(" ")
    file = {"program": "remote.exe", "licence": "LICENSE.txt"}[member]
    if kind == "installed":
        folder = into / "msi"
        if not folder.is_dir():
            folder.mkdir()
            run("msiextract", installer, cwd=folder)
        return next(folder.rglob(file))
    run("unzip", "-o", "-q", release / f"{name}.zip", f"{name}/{file}", "-d", into / "zip")
    return into / "zip" / name / file


WINE = SOURCE / "scripts/windows/wine.sh"
# The 32-bit side of Wine, where the Windows tests keep it.
os.environ.setdefault("WINE32", str(SOURCE / "build-windows-x86/wine32"))


def wine(prefix, *command, check=True, **options):
    """COMMAND (a Windows program and its arguments) under Wine in PREFIX, through
    scripts/windows/wine.sh."""
    return run("bash", WINE, prefix, *command, check=check, **options)
