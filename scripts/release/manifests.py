#!/usr/bin/env python3
"""Writes the winget manifests of the two installers and the Scoop manifest of the two zips
into a release folder.

    manifests.py RELEASE VERSION BASE_URL

Every value that describes a file (its checksum, an installer's product and upgrade codes and
version) is read from the file itself, so the manifests cannot drift from what is published.
"""
import hashlib
import json
import pathlib
import subprocess
import sys

PACKAGE_ID = "Pellandor.KorvexRemote"
MANIFEST_VERSION = "1.6.0"
PUBLISHER = "Pellandor"
NAME = "KORVEX Remote"
LICENSE = "MIT"
DESCRIPTION = "Finds software in the catalogue of the KORVEX CDs: on which CD a program came and what it does."
# winget's names for the two installers' architectures, Scoop's for the zips'.
ARCHITECTURES = {"x64": ("x64", "64bit"), "x86": ("x86", "32bit")}


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def msi_properties(path):
    """The installer's Property table, as msitools reads it."""
    table = subprocess.run(["msiinfo", "export", str(path), "Property"], check=True,
                           capture_output=True, text=True).stdout
    # Three header lines: the column names, their types, the table's name and key.
    rows = (line.rstrip("\r").split("\t", 1) for line in table.splitlines()[3:])
    return {row[0]: row[1] for row in rows if len(row) == 2}


def yaml_document(kind, fields):
    """One winget manifest: JSON strings are YAML's double-quoted scalars, so every value is
    quoted the same way whatever characters it holds."""
    def lines(value, indent):
        pad = " " * indent
        for key, item in value.items():
            if isinstance(item, list):
                yield f"{pad}{key}:"
                for element in item:
                    if isinstance(element, dict):
                        inner = list(lines(element, indent + 2))
                        yield f"{pad}- " + inner[0].lstrip()
                        yield from inner[1:]
                    else:
                        yield f"{pad}- {json.dumps(element)}"
            else:
                yield f"{pad}{key}: {json.dumps(item)}"

    schema = f"https://aka.ms/winget-manifest.{kind}.{MANIFEST_VERSION}.schema.json"
    return "\n".join([f"# yaml-language-server: $schema={schema}",
                      *lines(fields, 0), ""])


def main():
    release, version, base_url = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    common = {"PackageIdentifier": PACKAGE_ID, "PackageVersion": version}
    end = {"ManifestVersion": MANIFEST_VERSION}

    installers = []
    for arch, (winget_arch, _) in ARCHITECTURES.items():
        msi = release / f"KORVEX-Remote-{version}-{arch}.msi"
        properties = msi_properties(msi)
        if properties["ProductVersion"] != version:
            sys.exit(f"{msi.name} is version {properties['ProductVersion']}, not {version}")
        installers.append({
            "Architecture": winget_arch,
            "InstallerType": "msi",
            "InstallerUrl": f"{base_url}/{msi.name}",
            "InstallerSha256": sha256(msi).upper(),
            "ProductCode": properties["ProductCode"],
            "Scope": "machine",
            "UpgradeBehavior": "install",
            "ElevationRequirement": "elevationRequired",
            "AppsAndFeaturesEntries": [{
                "DisplayName": properties["ProductName"],
                "Publisher": properties["Manufacturer"],
                "DisplayVersion": properties["ProductVersion"],
                "ProductCode": properties["ProductCode"],
                "UpgradeCode": properties["UpgradeCode"],
            }],
        })

    folder = release / "winget/manifests" / PACKAGE_ID[0].lower() / PACKAGE_ID.replace(".", "/") / version
    folder.mkdir(parents=True)
    documents = {
        f"{PACKAGE_ID}.yaml": ("version", {**common, "DefaultLocale": "en-US",
                                           "ManifestType": "version", **end}),
        f"{PACKAGE_ID}.installer.yaml": ("installer", {**common, "Installers": installers,
                                                       "ManifestType": "installer", **end}),
        f"{PACKAGE_ID}.locale.en-US.yaml": ("defaultLocale", {
            **common, "PackageLocale": "en-US", "Publisher": PUBLISHER,
            "PublisherUrl": base_url, "PackageName": NAME, "PackageUrl": base_url,
            "License": LICENSE, "Copyright": "Copyright 2026 the KORVEX Remote developers",
            "ShortDescription": DESCRIPTION, "Moniker": "korvex-remote",
            "Tags": ["catalogue", "cd", "search", "software"],
            "ManifestType": "defaultLocale", **end}),
    }
    for name, (kind, fields) in documents.items():
        (folder / name).write_text(yaml_document(kind, fields), encoding="utf-8")

    scoop = {
        "version": version,
        "description": DESCRIPTION,
        "homepage": base_url,
        "license": LICENSE,
        "architecture": {},
        "bin": [["remote.exe", "korvex-remote"]],
        "shortcuts": [["remote.exe", NAME]],
        # The catalogue stays in Scoop's persist folder, so an update keeps the user's own.
        "persist": "lista.dat",
    }
    for arch, (_, scoop_arch) in ARCHITECTURES.items():
        name = f"KORVEX-Remote-{version}-{arch}"
        scoop["architecture"][scoop_arch] = {
            "url": f"{base_url}/{name}.zip",
            "hash": sha256(release / f"{name}.zip"),
            "extract_dir": name,
        }
    (release / "scoop").mkdir()
    (release / "scoop/korvex-remote.json").write_text(json.dumps(scoop, indent=4) + "\n",
                                                       encoding="utf-8")


if __name__ == "__main__":
    main()
