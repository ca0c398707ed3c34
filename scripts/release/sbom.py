#!/usr/bin/env python3
"""Writes korvex-remote-VERSION.spdx.json into a release folder: an SPDX 2.3 document with a
package for each download, the files inside each with their checksums, the commit they were
made from, and the Debian packages of the tools that built them and of the libraries the
programs carry or load.

    sbom.py RELEASE VERSION BASE_URL COMMIT

Dated from SOURCE_DATE_EPOCH and named from the commit, so that the same commit gives the same
document.
"""
import hashlib
import io
import json
import os
import pathlib
import re
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile

SUPPLIER = "Organization: Pellandor"
LICENSE = "MIT"
COPYRIGHT = "Copyright 2026 the KORVEX Remote developers"

# What each kind of download was built with and what its program holds, as Debian packages of
# the machine the release is made on: the relationship, then the packages.
BUILT_WITH = {
    "deb": [("BUILD_TOOL_OF", ["g++-12", "cmake", "qt6-base-dev"]),
            ("DYNAMIC_LINK", ["libqt6widgets6", "libqt6gui6", "libqt6core6", "libstdc++6"])],
    "x64": [("BUILD_TOOL_OF", ["g++-mingw-w64-x86-64-posix", "cmake", "wixl"]),
            ("STATIC_LINK", ["mingw-w64-x86-64-dev", "gcc-mingw-w64-x86-64-posix-runtime"])],
    "x86": [("BUILD_TOOL_OF", ["g++-mingw-w64-i686-posix", "cmake", "wixl"]),
            ("STATIC_LINK", ["mingw-w64-i686-dev", "gcc-mingw-w64-i686-posix-runtime"])],
}


def checksums(data):
    return [{"algorithm": "SHA1", "checksumValue": hashlib.sha1(data).hexdigest()},
            {"algorithm": "SHA256", "checksumValue": hashlib.sha256(data).hexdigest()}]


def deb_files(path):
    data = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(path)], check=True,
                          capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        for member in archive:
            if member.isfile():
                yield "./" + member.name.removeprefix("./"), archive.extractfile(member).read()


def zip_files(path):
    with zipfile.ZipFile(path) as archive:
        for member in archive.infolist():
            if not member.is_dir():
                yield "./" + member.filename, archive.read(member)


def msi_files(path):
    """The files the installer installs, as msiextract lays them out, and the custom actions'
    DLLs of its Binary table, which run during the install."""
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["msiextract", "-C", folder, str(path)], check=True, capture_output=True)
        for file in sorted(pathlib.Path(folder).rglob("*")):
            if file.is_file():
                yield "./" + file.relative_to(folder).as_posix(), file.read_bytes()
    # Listed as streams: exporting the Binary table would write them into the current folder.
    streams = subprocess.run(["msiinfo", "streams", str(path)], check=True,
                             capture_output=True, text=True).stdout.split()
    for stream in streams:
        if stream.startswith("Binary.") and stream.lower().endswith(".dll"):
            data = subprocess.run(["msiinfo", "extract", str(path), stream],
                                  check=True, capture_output=True).stdout
            yield f"Binary/{stream.removeprefix('Binary.')}", data


def debian_version(name):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], check=True,
                          capture_output=True, text=True).stdout


def spdx_id(text):
    return "SPDXRef-" + re.sub(r"[^A-Za-z0-9.-]", "-", text)


def main():
    release, version, base_url, commit = (pathlib.Path(sys.argv[1]), *sys.argv[2:5])
    created = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"])))
    packages, files, relationships = [], [], []

    source = spdx_id("source")
    packages.append({
        "SPDXID": source, "name": "korvex-remote-source", "versionInfo": commit,
        "supplier": SUPPLIER, "downloadLocation": "NOASSERTION", "filesAnalyzed": False,
        "licenseConcluded": LICENSE, "licenseDeclared": LICENSE, "copyrightText": COPYRIGHT,
        "sourceInfo": f"git commit {commit}", "primaryPackagePurpose": "SOURCE",
    })
    tools = {}

    downloads = [(f"korvex-remote_{version}_amd64.deb", deb_files, "deb", "INSTALL")]
    for arch in ("x64", "x86"):
        downloads += [(f"KORVEX-Remote-{version}-{arch}.msi", msi_files, arch, "INSTALL"),
                      (f"KORVEX-Remote-{version}-{arch}.zip", zip_files, arch, "APPLICATION")]
    for name, contents, kind, purpose in downloads:
        package = spdx_id("Package-" + name)
        inside = []
        for number, (file_name, data) in enumerate(contents(release / name), 1):
            file_id = f"{package.replace('Package', 'File', 1)}-{number}"
            sums = checksums(data)
            inside.append(sums[0]["checksumValue"])
            files.append({"SPDXID": file_id, "fileName": file_name, "checksums": sums,
                          "licenseConcluded": "NOASSERTION", "copyrightText": "NOASSERTION"})
            relationships.append({"spdxElementId": package, "relationshipType": "CONTAINS",
                                  "relatedSpdxElement": file_id})
        # SPDX's verification code: the SHA-1 of the files' sorted SHA-1s.
        verification = hashlib.sha1("".join(sorted(inside)).encode()).hexdigest()
        packages.append({
            "SPDXID": package, "name": name, "versionInfo": version, "supplier": SUPPLIER,
            "downloadLocation": f"{base_url}/{name}", "packageFileName": name,
            "filesAnalyzed": True, "packageVerificationCode": {"packageVerificationCodeValue": verification},
            "checksums": checksums((release / name).read_bytes()),
            "licenseConcluded": LICENSE, "licenseDeclared": LICENSE,
            "licenseInfoFromFiles": ["NOASSERTION"], "copyrightText": COPYRIGHT,
            "sourceInfo": f"built from git commit {commit}", "primaryPackagePurpose": purpose,
        })
        relationships.append({"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                              "relatedSpdxElement": package})
        relationships.append({"spdxElementId": package, "relationshipType": "GENERATED_FROM",
                              "relatedSpdxElement": source})
        for relationship, names in BUILT_WITH[kind]:
            for tool in names:
                if tool not in tools:
                    tools[tool] = debian_version(tool)
                # A build tool is the subject of its relationship; a library the object.
                pair = (spdx_id("Debian-" + tool), package)
                if relationship != "BUILD_TOOL_OF":
                    pair = pair[::-1]
                relationships.append({"spdxElementId": pair[0], "relationshipType": relationship,
                                      "relatedSpdxElement": pair[1]})
    for tool, tool_version in sorted(tools.items()):
        packages.append({
            "SPDXID": spdx_id("Debian-" + tool), "name": tool, "versionInfo": tool_version,
            "supplier": "Organization: Debian", "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False, "licenseConcluded": "NOASSERTION",
            "licenseDeclared": "NOASSERTION", "copyrightText": "NOASSERTION",
            "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                              "referenceLocator": f"pkg:deb/debian/{tool}@{tool_version}?arch=amd64"}],
        })

    document = {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": f"korvex-remote-{version}",
        "documentNamespace": f"{base_url}/spdx/korvex-remote-{version}-{commit}",
        "creationInfo": {"created": created,
                         "creators": [SUPPLIER, "Tool: korvex-remote-release-" + version]},
        "packages": packages,
        "files": files,
        "relationships": relationships,
    }
    (release / f"korvex-remote-{version}.spdx.json").write_text(
        json.dumps(document, indent=2) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
