"""Writes a version 4 compound file (4096-byte sectors) by hand, with a
stream in the mini stream and one whose sectors run backwards in the file,
so that a reader must follow the FAT rather than assume consecutive sectors.

Root: "small" (10 bytes), "big" (5000 bytes, sectors 5 then 4).
"""
import struct
import sys

SECTOR = 4096
FREE, END, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
small = b"0123456789"
big = bytes((i * 7 + 3) & 0xFF for i in range(5000))


def entry(name, kind, left, right, child, start, size, color=1):
    raw = name.encode("utf-16-le")
    e = raw.ljust(64, b"\0")
    e += struct.pack("<HBB", len(raw) + 2, kind, color)
    e += struct.pack("<III", left, right, child)
    e += b"\0" * 16 + struct.pack("<I", 0) + b"\0" * 16
    e += struct.pack("<IQ", start, size)
    assert len(e) == 128
    return e


# Sectors: 0 FAT, 1 directory, 2 mini FAT, 3 mini stream, 4-5 big (5 -> 4).
fat = [FATSECT, END, END, END, END, 4] + [FREE] * (SECTOR // 4 - 6)
directory = (entry("Root Entry", 5, NOSTREAM, NOSTREAM, 2, 3, 64)
             + entry("big", 2, NOSTREAM, NOSTREAM, NOSTREAM, 5, len(big), color=0)
             + entry("small", 2, 1, NOSTREAM, NOSTREAM, 0, len(small)))
directory = directory.ljust(SECTOR, b"\0")
minifat = struct.pack("<I", END) + struct.pack("<I", FREE) * (SECTOR // 4 - 1)
header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
header += struct.pack("<HHHHH", 0x3E, 4, 0xFFFE, 12, 6) + b"\0" * 6
header += struct.pack("<IIIIIIIII", 1, 1, 1, 0, 4096, 2, 1, END, 0)
header += struct.pack("<I", 0) + struct.pack("<I", FREE) * 108
header = header.ljust(SECTOR, b"\0")
sectors = [struct.pack("<%dI" % len(fat), *fat), directory, minifat,
           small.ljust(SECTOR, b"\0"), big[SECTOR:].ljust(SECTOR, b"\0"), big[:SECTOR]]
with open(sys.argv[1], "wb") as out:
    out.write(header + b"".join(sectors))
