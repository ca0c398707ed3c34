#!/usr/bin/python3
"""Gives a package from wixl the same bytes whenever it is made from the same files:
    stamp-package.py PACKAGE EPOCH

wixl draws the package code (the summary's revision number) at random and dates the summary
with the moment it runs; make-package.sh passes it a fixed placeholder for the product code.
Here the summary is dated EPOCH (the commit's time) and both codes are derived from the package
itself, as name-based UUIDs under its UpgradeCode: the product code from the package as it is
with the placeholder, the package code from the package with its product code. So a package
that differs in anything (version, architecture, a file, a table) has codes of its own, and the
same package made again has the same ones.

A signed package is the unsigned one's product, whose files differ only by their signatures
(which hold the moment of signing):
    stamp-package.py PACKAGE EPOCH UNSIGNED SIGNER
gives it the product code of UNSIGNED, the same package made of the unsigned files, and a
package code derived from UNSIGNED's and from SIGNER, the certificate's fingerprint. So every
signed run of a commit gives the same codes, and the signed package's code is not the unsigned
one's.
"""
import hashlib
import struct
import subprocess
import sys
import uuid

import olefile

SUMMARY = "\x05SummaryInformation"
REVISION, CREATED, SAVED = 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64
# FILETIME counts 100 ns from 1601-01-01.
UNIX_TO_FILETIME = 116444736000000000


def property_offsets(stream):
    """Where each property of the summary's one section is in the stream, by its id."""
    (section,) = struct.unpack_from("<I", stream, 44)
    _, count = struct.unpack_from("<II", stream, section)
    entries = (struct.unpack_from("<II", stream, section + 8 + 8 * i) for i in range(count))
    return {pid: section + offset for pid, offset in entries}


def stamp_summary(package, epoch, revision):
    with olefile.OleFileIO(package, write_mode=True) as ole:
        stream = bytearray(ole.openstream(SUMMARY).read())
        where = property_offsets(stream)
        for pid in (CREATED, SAVED):
            kind, = struct.unpack_from("<I", stream, where[pid])
            if kind != VT_FILETIME:
                sys.exit(f"{package}: summary property {pid} is not a time")
            struct.pack_into("<Q", stream, where[pid] + 4, epoch * 10**7 + UNIX_TO_FILETIME)
        kind, size = struct.unpack_from("<II", stream, where[REVISION])
        text = ("{%s}" % str(revision).upper()).encode("ascii") + b"\0"
        if kind != VT_LPSTR or size != len(text):
            sys.exit(f"{package}: the summary's revision number is not a code")
        stream[where[REVISION] + 8 : where[REVISION] + 8 + size] = text
        ole.write_stream(SUMMARY, bytes(stream))


def revision_of(package):
    with olefile.OleFileIO(package) as ole:
        stream = ole.openstream(SUMMARY).read()
    where = property_offsets(stream)[REVISION]
    kind, size = struct.unpack_from("<II", stream, where)
    if kind != VT_LPSTR:
        sys.exit(f"{package}: the summary's revision number is not a code")
    return uuid.UUID(stream[where + 8 : where + 8 + size].rstrip(b"\0").decode("ascii"))


def property_of(package, name):
    properties = subprocess.run(["msiinfo", "export", package, "Property"], check=True,
                                capture_output=True, text=True).stdout
    return next(line.split("\t")[1].strip() for line in properties.splitlines()
                if line.startswith(name + "\t"))


def set_product_code(package, product):
    subprocess.run(["msibuild", package, "-q",
                    f"UPDATE Property SET Value = '{product}' WHERE Property = 'ProductCode'"],
                   check=True)


def code_of(package, namespace):
    with open(package, "rb") as f:
        return uuid.uuid5(namespace, hashlib.sha256(f.read()).hexdigest())


def main():
    package, epoch = sys.argv[1], int(sys.argv[2])
    namespace = uuid.UUID(property_of(package, "UpgradeCode"))

    if len(sys.argv) == 5:
        unsigned, signer = sys.argv[3], sys.argv[4]
        set_product_code(package, property_of(unsigned, "ProductCode"))
        stamp_summary(package, epoch, uuid.uuid5(revision_of(unsigned), signer))
        return
    stamp_summary(package, epoch, uuid.UUID(int=0))
    set_product_code(package, "{%s}" % str(code_of(package, namespace)).upper())
    stamp_summary(package, epoch, code_of(package, namespace))


main()
