#!/usr/bin/env python3
"""Holds a release's winget and Scoop manifests and its SPDX document against the files they
describe, read here with other tools than the ones that wrote them (dpkg-deb -x, unzip):

    check-channels.py RELEASE VERSION BASE_URL COMMIT

Prints every finding and exits 1 when there is one.
"""
import hashlib
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

import yaml

findings = []


def check(condition, message):
    if not condition:
        findings.append(message)
    return condition


def run(*command, text=True):
    return subprocess.run(command, check=True, capture_output=True, text=text).stdout


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def msi_properties(path):
    rows = (line.split("\t", 1) for line in run("msiinfo", "export", str(path), "Property").splitlines()[3:])
    return {row[0]: row[1] for row in rows if len(row) == 2}


def check_winget(release, version, base_url, deb_version):
    folder = release / f"winget/manifests/p/Pellandor/KorvexRemote/{version}"
    kinds = {"Pellandor.KorvexRemote.yaml": "version",
             "Pellandor.KorvexRemote.installer.yaml": "installer",
             "Pellandor.KorvexRemote.locale.en-US.yaml": "defaultLocale"}
    required = {
        "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"],
        "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"],
        "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName",
                          "License", "ShortDescription", "Moniker", "Tags", "ManifestType", "ManifestVersion"],
    }
    check(sorted(p.name for p in folder.iterdir()) == sorted(kinds), f"{folder} holds the wrong files")
    manifests = {}
    for name, kind in kinds.items():
        text = (folder / name).read_text(encoding="utf-8")
        manifest = manifests[kind] = yaml.safe_load(text)
        schema = re.match(r"# yaml-language-server: \$schema=https://aka\.ms/winget-manifest\."
                          r"(\w+)\.(\d+\.\d+\.\d+)\.schema\.json\n", text)
        check(schema and schema.group(1) == kind and schema.group(2) == manifest.get("ManifestVersion"),
              f"{name}: its $schema comment does not name its type and manifest version")
        for field in required[kind]:
            check(manifest.get(field) not in (None, "", []), f"{name}: no {field}")
        check(manifest.get("ManifestType") == kind, f"{name}: ManifestType is not {kind}")
        check(manifest.get("PackageIdentifier") == "Pellandor.KorvexRemote", f"{name}: wrong PackageIdentifier")
        check(manifest.get("PackageVersion") == version, f"{name}: PackageVersion is not {version}")
    check(len({m.get("ManifestVersion") for m in manifests.values()}) == 1, "the manifests' versions differ")
    check(tuple(map(int, manifests["version"]["ManifestVersion"].split("."))) >= (1, 6, 0),
          "ManifestVersion is older than 1.6.0")
    check(manifests["version"]["DefaultLocale"] == manifests["defaultLocale"]["PackageLocale"] == "en-US",
          "the default locale is not en-US")
    check(manifests["defaultLocale"].get("License") == "MIT", "the License is not MIT")

    installers = manifests["installer"].get("Installers", [])
    check(sorted(i.get("Architecture") for i in installers) == ["x64", "x86"], "not one installer per architecture")
    for installer in installers:
        arch = installer.get("Architecture")
        msi = release / f"KORVEX-Remote-{version}-{arch}.msi"
        if not check(msi.exists(), f"an installer of Architecture {arch!r}, which the release does not have"):
            continue
        properties = msi_properties(msi)
        expected = {
            "InstallerType": "msi", "Scope": "machine", "UpgradeBehavior": "install",
            "ElevationRequirement": "elevationRequired", "InstallerUrl": f"{base_url}/{msi.name}",
            "InstallerSha256": sha256(msi.read_bytes()).upper(), "ProductCode": properties["ProductCode"],
        }
        for field, value in expected.items():
            check(installer.get(field) == value, f"{arch} installer: {field} is {installer.get(field)!r}, not {value!r}")
        entries = installer.get("AppsAndFeaturesEntries") or [{}]
        entry = {"ProductCode": properties["ProductCode"], "UpgradeCode": properties["UpgradeCode"],
                 "DisplayVersion": properties["ProductVersion"]}
        for field, value in entry.items():
            check(entries[0].get(field) == value, f"{arch} AppsAndFeaturesEntries: {field} is not {value}")
        check(properties["ProductVersion"] == version == deb_version,
              f"{arch}: the MSI is version {properties['ProductVersion']}, the package {deb_version}, the release {version}")


def check_scoop(release, version, base_url):
    manifest = json.loads((release / "scoop/korvex-remote.json").read_text(encoding="utf-8"))
    for field in ("version", "description", "homepage", "license", "architecture", "bin", "shortcuts", "persist"):
        check(manifest.get(field), f"scoop: no {field}")
    check(manifest.get("version") == version, "scoop: version is not the release's")
    check(manifest.get("license") == "MIT", "scoop: the license is not MIT")
    check(manifest.get("persist") == "lista.dat", "scoop: the catalogue is not persisted")
    programs = [entry[0] if isinstance(entry, list) else entry for entry in
                (manifest.get("bin") if isinstance(manifest.get("bin"), list) else [manifest.get("bin")])]
    programs += [shortcut[0] for shortcut in manifest.get("shortcuts", [])]
    for scoop_arch, arch in (("64bit", "x64"), ("32bit", "x86")):
        entry = manifest.get("architecture", {}).get(scoop_arch, {})
        zip_file = release / f"KORVEX-Remote-{version}-{arch}.zip"
        check(entry.get("url") == f"{base_url}/{zip_file.name}", f"scoop {scoop_arch}: url is {entry.get('url')}")
        check(entry.get("hash") == sha256(zip_file.read_bytes()), f"scoop {scoop_arch}: hash is not the zip's")
        members = run("unzip", "-Z1", str(zip_file)).split()
        for name in programs + [manifest.get("persist")]:
            check(f"{entry.get('extract_dir')}/{name}" in members,
                  f"scoop {scoop_arch}: {name} is not in the zip's folder {entry.get('extract_dir')}")


def files_inside(download):
    """The regular files of a download, unpacked here, as (name, SHA-256) pairs."""
    with tempfile.TemporaryDirectory() as folder:
        if download.suffix == ".deb":
            run("dpkg-deb", "-x", str(download), folder)
        elif download.suffix == ".zip":
            run("unzip", "-q", str(download), "-d", folder)
        else:
            run("msiextract", "-C", folder, str(download))
        found = set()
        for directory, _, names in os.walk(folder):
            for name in names:
                path = pathlib.Path(directory, name)
                if not path.is_symlink():
                    found.add(("./" + path.relative_to(folder).as_posix(), sha256(path.read_bytes())))
    if download.suffix == ".msi":
        for stream in run("msiinfo", "streams", str(download)).split():
            if stream.startswith("Binary.") and stream.lower().endswith(".dll"):
                data = subprocess.run(["msiinfo", "extract", str(download), stream],
                                      check=True, capture_output=True).stdout
                found.add((f"Binary/{stream.removeprefix('Binary.')}", sha256(data)))
    return found


def check_spdx(release, version, commit):
    path = release / f"korvex-remote-{version}.spdx.json"
    document = json.loads(path.read_text(encoding="utf-8"))
    for field, value in (("spdxVersion", "SPDX-2.3"), ("dataLicense", "CC0-1.0"), ("SPDXID", "SPDXRef-DOCUMENT")):
        check(document.get(field) == value, f"spdx: {field} is not {value}")
    check(document.get("name"), "spdx: no name")
    namespace = document.get("documentNamespace", "")
    check(re.match(r"^[a-z]+://[^#\s]+$", namespace) and commit in namespace,
          f"spdx: documentNamespace {namespace!r} is not a URI of the commit")
    created = document.get("creationInfo", {})
    check(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ", created.get("created", "")), "spdx: created is malformed")
    check(all(re.match(r"(Person|Organization|Tool): \S", c) for c in created.get("creators", [None])),
          "spdx: creators malformed or missing")

    packages, files = document.get("packages", []), document.get("files", [])
    ids = [element.get("SPDXID", "") for element in packages + files]
    check(len(ids) == len(set(ids)), "spdx: SPDXIDs repeat")
    check(all(re.fullmatch(r"SPDXRef-[A-Za-z0-9.-]+", i) for i in ids), "spdx: a malformed SPDXID")
    known = set(ids) | {"SPDXRef-DOCUMENT"}
    contains = {}
    for relationship in document.get("relationships", []):
        check(relationship.get("spdxElementId") in known and relationship.get("relatedSpdxElement") in known,
              f"spdx: a relationship names an unknown element: {relationship}")
        if relationship.get("relationshipType") == "CONTAINS":
            contains.setdefault(relationship["spdxElementId"], []).append(relationship["relatedSpdxElement"])
    for package in packages:
        for field in ("name", "SPDXID", "downloadLocation"):
            check(package.get(field), f"spdx: package {package.get('SPDXID')} has no {field}")
    by_id = {file["SPDXID"]: file for file in files}
    for file in files:
        check(file.get("fileName") and any(c.get("algorithm") == "SHA1" for c in file.get("checksums", [])),
              f"spdx: file {file.get('SPDXID')} has no name or no SHA1")
    check(any(p.get("name") == "korvex-remote-source" and p.get("versionInfo") == commit for p in packages),
          "spdx: the source commit is not named")

    downloads = sorted(p.name for p in release.iterdir() if p.suffix in (".deb", ".msi", ".zip"))
    by_name = {p.get("name"): p for p in packages}
    for name in downloads:
        package = by_name.get(name)
        if not check(package, f"spdx: no package for {name}"):
            continue
        data = (release / name).read_bytes()
        check({"algorithm": "SHA256", "checksumValue": sha256(data)} in package.get("checksums", []),
              f"spdx: the SHA-256 of {name} is not its file's")
        # An unknown element is reported with the relationships above.
        listed = [by_id[i] for i in contains.get(package["SPDXID"], []) if i in by_id]
        sums = {(f["fileName"], next(c["checksumValue"] for c in f["checksums"] if c["algorithm"] == "SHA256"))
                for f in listed}
        found = files_inside(release / name)
        check(sums == found, f"spdx: {name}: listed but not in it {sorted(sums - found)},"
              f" in it but not listed {sorted(found - sums)}")
        sha1s = sorted(next(c["checksumValue"] for c in f["checksums"] if c["algorithm"] == "SHA1") for f in listed)
        check(package.get("packageVerificationCode", {}).get("packageVerificationCodeValue")
              == hashlib.sha1("".join(sha1s).encode()).hexdigest(), f"spdx: {name}: wrong verification code")
    for package in packages:
        if package.get("supplier") == "Organization: Debian":
            check(package.get("versionInfo"), f"spdx: {package.get('name')} has no Debian version")


def main():
    release, version, base_url, commit = pathlib.Path(sys.argv[1]), *sys.argv[2:5]
    deb_version = run("dpkg-deb", "-f", str(release / f"korvex-remote_{version}_amd64.deb"), "Version").strip()
    check_winget(release, version, base_url, deb_version)
    check_scoop(release, version, base_url)
    check_spdx(release, version, commit)
    for finding in findings:
        print("check-channels:", finding, file=sys.stderr)
    sys.exit(1 if findings else 0)


if __name__ == "__main__":
    main()
