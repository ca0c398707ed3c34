"""The releases signed with the throwaway certificate (setup_release.py), in the clones of the
unsigned ones: every signature verifies with its timestamp, and signing changes no product."""

import subprocess

import pytest

from releasing import ARCHES, KEYS, RELEASES, SOURCE, package_name, release_log, shipped

SIGNED = RELEASES / "signed-a"
# The files the release signs: the installers, and inside them the program and the actions DLL,
# and the program in each zip.
SIGNED_FILES = ["installer", "actions", "installed program", "portable program"]


@pytest.mark.parametrize("name", ["signed-a", "signed-b"])
def test_says_signed(name):
    log = release_log(name).read_text()
    assert "UNSIGNED" not in log and "are signed" in log, log


def codes(installer):
    """The installer's product code and package code."""
    properties = subprocess.run(["msiinfo", "export", installer, "Property"], capture_output=True,
                                text=True, check=True).stdout
    summary = subprocess.run(["msiinfo", "suminfo", installer], capture_output=True, text=True,
                             check=True).stdout
    product = next(line.split("\t")[1].strip() for line in properties.splitlines()
                   if line.startswith("ProductCode\t"))
    package = next(line.split(": ", 1)[1].strip() for line in summary.splitlines()
                   if line.startswith("Revision number (UUID): "))
    return product, package


# The signed installers are the unsigned ones' products, and two signed runs give the same
# package codes (not the unsigned one's, being other files).
@pytest.mark.parametrize("arch", ARCHES)
def test_codes(arch):
    installer = f"{package_name(arch)}.msi"
    product, package = codes(SIGNED / installer)
    unsigned_product, unsigned_package = codes(RELEASES / "unsigned-a" / installer)
    assert product.startswith("{") and product == unsigned_product
    assert package.startswith("{") and package != unsigned_package
    assert codes(RELEASES / "signed-b" / installer) == (product, package)


# The licence, as Windows shows text.
@pytest.mark.parametrize("arch", ARCHES)
@pytest.mark.parametrize("where", ["installed", "portable"])
def test_licence_as_windows_text(arch, where, tmp_path):
    licence = shipped(SIGNED, arch, f"{where} licence", tmp_path)
    text = (SOURCE / "packaging/windows/LICENSE.txt").read_bytes()
    assert licence.read_bytes() == text.replace(b"\n", b"\r\n")


@pytest.mark.parametrize("arch", ARCHES)
@pytest.mark.parametrize("what", SIGNED_FILES)
def test_signature_verifies_with_timestamp(arch, what, tmp_path):
    file = shipped(SIGNED, arch, what, tmp_path)
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", KEYS / "certificate.pem",
                           "-TSA-CAfile", KEYS / "tsa/ca.pem", "-in", file],
                          capture_output=True, text=True)
    report = done.stdout + done.stderr
    assert done.returncode == 0, f"the signature of {file} does not verify:\n{report}"
    assert "\nTimestamp Server Signature verification: ok" in report, \
        f"the signature of {file} carries no timestamp that verifies:\n{report}"


# Signing adds the signature and nothing else: without it the program is the unsigned one,
# padded to 8 bytes as Authenticode has it, but for the header's checksum.
@pytest.mark.parametrize("arch", ARCHES)
def test_signing_adds_only_the_signature(arch, tmp_path):
    plain = shipped(RELEASES / "unsigned-a", arch, "portable program", tmp_path / "plain")
    signed = shipped(SIGNED, arch, "portable program", tmp_path / "signed")
    subprocess.run(["osslsigncode", "remove-signature", "-in", signed, "-out",
                    tmp_path / "unsigned-again.exe"], capture_output=True, check=True)
    plain, again = plain.read_bytes(), (tmp_path / "unsigned-again.exe").read_bytes()
    checksum_at = int.from_bytes(plain[60:64], "little") + 88
    differing = [at for at, (a, b) in enumerate(zip(plain, again)) if a != b
                 and not checksum_at <= at < checksum_at + 4]
    assert not differing, f"the signed {arch} remote.exe differs at {differing[:10]}"
    assert len(again) >= len(plain) and not again[len(plain):].strip(b"\0"), \
        f"the signed {arch} remote.exe is more than the unsigned one and a signature"
