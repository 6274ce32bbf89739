"""Checks the drawing and the dialog pictures of the library session.

Usage: check_library.py REFERENCE_FOLDER DRAWING
The drawing must pass ezdxf's audit, hold three references of one sign block at scale 1
(global 2 x local 0.5) whose block record carries the BHP extended data with the local
scale, and every dialog picture of the session must match its reference picture within a
tolerance (the mean difference per channel and the share of pixels that differ clearly).
"""
import os
import struct
import sys
import zlib

import ezdxf


def read_png(path):
    """(width, height, channels, rows of bytes) of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, color, _, _, interlace = header
    assert depth == 8 and interlace == 0, path
    channels = {2: 3, 6: 4, 0: 1, 4: 2}[color]
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        previous = line
    return width, height, channels, rows


def compare(actual, reference):
    """None when the pictures match within the tolerance, else what differs."""
    w1, h1, c1, r1 = read_png(actual)
    w2, h2, c2, r2 = read_png(reference)
    if (w1, h1, c1) != (w2, h2, c2):
        return "size %dx%dx%d, reference %dx%dx%d" % (w1, h1, c1, w2, h2, c2)
    total, clear = 0, 0
    for a, b in zip(r1, r2):
        for x in range(0, len(a), c1):
            d = max(abs(a[x + k] - b[x + k]) for k in range(c1))
            total += d
            clear += d > 64
    mean = total / (w1 * h1)
    share = clear / (w1 * h1)
    if mean > 2.0 or share > 0.01:
        return "mean difference %.2f, %.2f%% of the pixels differ clearly" % (mean, share * 100)
    return None


def main():
    references, drawing = sys.argv[1], sys.argv[2]
    problems = []
    doc = ezdxf.readfile(drawing)
    auditor = doc.audit()
    if auditor.has_errors:
        problems.append("audit: %s" % [str(e.message) for e in auditor.errors])
    inserts = list(doc.modelspace().query("INSERT"))
    names = {i.dxf.name for i in inserts}
    if len(inserts) != 3 or len(names) != 1:
        problems.append("references: %s" % [i.dxf.name for i in inserts])
    for i in inserts:
        scale = (i.dxf.xscale, i.dxf.yscale, i.dxf.zscale)
        if any(abs(s - 1.0) > 1e-9 for s in scale) or abs(i.dxf.rotation) > 1e-9:
            problems.append("%s: scale %s rotation %s" % (i.dxf.name, scale, i.dxf.rotation))
    for name in names:
        record = doc.block_records.get(name)
        xdata = record.get_xdata("BHP") if record and record.has_xdata("BHP") else None
        if not xdata or xdata[0].code != 1040 or abs(xdata[0].value - 0.5) > 1e-9:
            problems.append("%s: extended data %s" % (name, xdata))
    folder = os.path.dirname(drawing)
    for picture in sorted(os.listdir(references)):
        actual = os.path.join(folder, picture)
        if not os.path.exists(actual):
            problems.append("%s: not written" % picture)
            continue
        difference = compare(actual, os.path.join(references, picture))
        if difference:
            problems.append("%s: %s (actual: %s)" % (picture, difference, actual))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
