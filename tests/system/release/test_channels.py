"""What the signed release publishes beside its downloads: SHA256SUMS signed, which lists every
file with its checksum, and the manifests and the SPDX document, which
scripts/release/check-channels.py holds against the files; and the settings of the channels,
each refused with its reason when wrong."""

import os
import stat
import subprocess
import sys

import pytest

from releasing import (RELEASES, SOURCE, VERSION, channel_signing, files_of, made_from,
                       run, run_channels)

SIGNED = RELEASES / "signed-a"
KEYRING = SIGNED / "korvex-remote-archive-keyring.gpg"


def base_url():
    return channel_signing()["RELEASE_BASE_URL"]


def gpgv(checksums):
    return subprocess.run(["gpgv", "--keyring", KEYRING, SIGNED / "SHA256SUMS.asc", checksums],
                          capture_output=True, text=True)


def test_gpgv_verifies_the_checksums():
    done = gpgv(SIGNED / "SHA256SUMS")
    assert done.returncode == 0, done.stderr


def test_gpgv_refuses_changed_checksums(tmp_path):
    # One digit of the first checksum changed.
    text = (SIGNED / "SHA256SUMS").read_text()
    (tmp_path / "SHA256SUMS").write_text(("1" if text[0] == "0" else "0") + text[1:])
    assert gpgv(tmp_path / "SHA256SUMS").returncode != 0


def test_signed_checksums_match_the_files():
    run("sha256sum", "--quiet", "--strict", "-c", "SHA256SUMS", cwd=SIGNED)


def test_signed_checksums_list_every_other_file():
    listed = sorted(line[66:] for line in (SIGNED / "SHA256SUMS").read_text().splitlines())
    assert listed == sorted(set(files_of(SIGNED)) - {"SHA256SUMS", "SHA256SUMS.asc"})


def check_channels(release):
    commit = made_from("signed-a").read_text().strip()
    return subprocess.run([sys.executable, SOURCE / "scripts/release/check-channels.py", release,
                           VERSION, base_url(), commit], capture_output=True, text=True)


def test_manifests_and_spdx_match_the_files():
    done = check_channels(SIGNED)
    assert done.returncode == 0, done.stdout + done.stderr


WINGET = f"winget/manifests/p/Pellandor/KorvexRemote/{VERSION}"
INSTALLER = f"{WINGET}/Pellandor.KorvexRemote.installer.yaml"
ZEROS = "0" * 64
NO_CODE = "{00000000-0000-0000-0000-000000000000}"
SPDX = f"korvex-remote-{VERSION}.spdx.json"
# Each row changes one value in a copy of the release (sed or jq on one file) and names the
# finding the check must report for it.
ALTERED = {
    "winget-installer-sha256": (INSTALLER, "sed",
                                f'0,/InstallerSha256/{{/InstallerSha256/s/: ".*"/: "{ZEROS}"/}}',
                                "x64 installer: InstallerSha256 is"),
    "winget-product-code": (INSTALLER, "sed",
                            f'0,/^  ProductCode/{{/^  ProductCode/s/: ".*"/: "{NO_CODE}"/}}',
                            "x64 installer: ProductCode is"),
    "winget-upgrade-code": (INSTALLER, "sed",
                            f'0,/UpgradeCode/{{/UpgradeCode/s/: ".*"/: "{NO_CODE}"/}}',
                            "x64 AppsAndFeaturesEntries: UpgradeCode is not"),
    "winget-installer-url": (INSTALLER, "sed",
                             "0,/InstallerUrl/{/InstallerUrl/s#/KORVEX#/old/KORVEX#}",
                             "x64 installer: InstallerUrl is"),
    "winget-manifest-version": (INSTALLER, "sed",
                                's/^ManifestVersion: .*/ManifestVersion: "1.5.0"/',
                                "its $schema comment does not name"),
    "winget-package-version": (f"{WINGET}/Pellandor.KorvexRemote.yaml", "sed",
                               's/^PackageVersion: .*/PackageVersion: "0.0.1"/',
                               "Pellandor.KorvexRemote.yaml: PackageVersion is not"),
    "scoop-hash": ("scoop/korvex-remote.json", "jq", f'.architecture."64bit".hash = "{ZEROS}"',
                   "scoop 64bit: hash is not the zip's"),
    "scoop-extract-dir": ("scoop/korvex-remote.json", "jq",
                          '.architecture."32bit".extract_dir = "KORVEX-Remote"',
                          "scoop 32bit: remote.exe is not in the zip's folder"),
    "scoop-persist": ("scoop/korvex-remote.json", "jq", '.persist = "README.txt"',
                      "scoop: the catalogue is not persisted"),
    "spdx-deb-file-checksum": (SPDX, "jq",
                               '(.files[] | select(.fileName == "./opt/korvex-remote/remote") '
                               f'| .checksums[1].checksumValue) = "{ZEROS}"',
                               f"korvex-remote_{VERSION}_amd64.deb: listed but not in it "
                               "[('./opt/korvex-remote/remote'"),
    "spdx-zip-file-missing": (SPDX, "jq",
                              'del(.files[] | select(.fileName | endswith("x86/remote.exe")))',
                              f"in it but not listed [('./KORVEX-Remote-{VERSION}-x86/remote.exe'"),
    "spdx-msi-checksum": (SPDX, "jq",
                          '(.packages[] | select(.name | endswith(".msi")) '
                          f'| .checksums[1].checksumValue) = "{ZEROS}"',
                          f"the SHA-256 of KORVEX-Remote-{VERSION}-x64.msi is not"),
    "spdx-created": (SPDX, "jq", '.creationInfo.created = "2026-12-18"', "created is malformed"),
}


@pytest.mark.parametrize("row", ALTERED)
def test_check_finds_the_change(row, tmp_path):
    file, tool, change, finding = ALTERED[row]
    # Hard links, and the changed file written anew.
    altered = tmp_path / "altered"
    run("cp", "-rl", SIGNED, altered)
    if tool == "sed":
        run("sed", "-i", change, altered / file)
    else:
        changed = run("jq", change, altered / file).stdout
        (altered / file).unlink()
        (altered / file).write_text(changed)
    assert (altered / file).read_bytes() != (SIGNED / file).read_bytes(), "the row changes nothing"
    done = check_channels(altered)
    assert done.returncode != 0, f"the check passes {file} with '{change}'"
    assert finding in done.stderr, f"the check reports:\n{done.stderr}"


# Settings given in part, unreadable or wrong stop the release with the reason, before it builds:
# each row's settings over the signed release's (FOLDER is the row's own).
SETTINGS = {
    "password-without-key": ({"SIGN_OPENPGP_KEY": "",
                              "SIGN_OPENPGP_PASSWORD_FILE": "FOLDER/wrong-password"},
                             "without SIGN_OPENPGP_KEY"),
    "key-missing": ({"SIGN_OPENPGP_KEY": "FOLDER/missing.asc"},
                    "SIGN_OPENPGP_KEY is not a file it can read"),
    "key-not-secret": ({"SIGN_OPENPGP_KEY": str(KEYRING)},
                       "holds no ASCII-armoured OpenPGP secret key"),
    "password-file-missing": ({"SIGN_OPENPGP_PASSWORD_FILE": "FOLDER/missing"},
                              "SIGN_OPENPGP_PASSWORD_FILE is not a file it can read"),
    "password-wrong": ({"SIGN_OPENPGP_PASSWORD_FILE": "FOLDER/wrong-password"},
                       "its passphrase (SIGN_OPENPGP_PASSWORD_FILE) is missing or wrong"),
    "password-none": ({"SIGN_OPENPGP_PASSWORD_FILE": ""},
                      "its passphrase (SIGN_OPENPGP_PASSWORD_FILE) is missing or wrong"),
    "address-not-http": ({"RELEASE_BASE_URL": "ftp://127.0.0.1/korvex-remote"},
                         "RELEASE_BASE_URL is not an http:// or https:// address"),
    "address-with-blank": ({"RELEASE_BASE_URL": "https://example.org/a b"},
                           "RELEASE_BASE_URL is not an http:// or https:// address"),
}


@pytest.mark.parametrize("row", SETTINGS)
def test_settings_refused(row, tmp_path):
    settings, finding = SETTINGS[row]
    (tmp_path / "wrong-password").write_text("not the passphrase\n")
    done, left = run_channels("channel_settings", settings={
        name: value.replace("FOLDER", str(tmp_path)) for name, value in settings.items()})
    assert done.returncode != 0, "the settings are taken"
    assert finding in done.stderr, f"the release says:\n{done.stderr}"
    assert not left, f"the refused settings leave a keyring behind: {left}"
    # A failed signature takes away the file gpg wrote it to, and the check signs on trial.
    assert stat.S_ISCHR(os.stat("/dev/null").st_mode), "checking the settings removed /dev/null"


def test_settings_taken_in_a_deep_checkout(tmp_path):
    """gpg-agent's sockets have at most 107 bytes of path, and a checkout may be deeper."""
    checkout = tmp_path / ("a-folder-with-a-long-name/" * 5)
    checkout.mkdir(parents=True)
    done, left = run_channels("channel_settings", cwd=checkout)
    assert done.returncode == 0, f"the release says:\n{done.stderr}"
    assert not left, f"the keyring is left behind: {left}"
