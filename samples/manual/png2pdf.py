#!/usr/bin/env python3
"""Wraps a PNG picture into a one-page PDF, for the manual's .PDFPIC: png2pdf.py IN.png OUT.pdf.

The PNG's compressed image data goes into the PDF unchanged: PDF's Flate filter with the PNG
predictor reads it as it is. 8-bit RGB and grey pictures without interlacing (what cairo
writes for the dialog snapshots); anything else is refused. The page is the picture at
150 pixels per inch. The file holds no comment but its header, for gropdf's parser."""
import struct
import sys
import zlib


def read_png(name):
    data = open(name, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{name}: not a PNG picture")
    at, header, idat = 8, None, []
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            sys.exit(f"{name}: truncated")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None or not idat:
        sys.exit(f"{name}: no image data")
    width, height, depth, colour, _, _, interlace = header
    colours = {0: 1, 2: 3}.get(colour)
    if depth != 8 or colours is None or interlace:
        sys.exit(f"{name}: only 8-bit RGB or grey pictures without interlacing are taken")
    stream = b"".join(idat)
    zlib.decompress(stream)  # a damaged stream stops here, not in the PDF viewer
    return width, height, colours, stream


def write_pdf(name, width, height, colours, stream):
    w, h = width * 72 / 150, height * 72 / 150
    space = "/DeviceRGB" if colours == 3 else "/DeviceGray"
    content = f"q {w:.2f} 0 0 {h:.2f} 0 0 cm /Im0 Do Q".encode()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        (f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {w:.2f} {h:.2f}] "
         f"/Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>").encode(),
        (f"<< /Type /XObject /Subtype /Image /Width {width} /Height {height} "
         f"/ColorSpace {space} /BitsPerComponent 8 /Filter /FlateDecode "
         f"/DecodeParms << /Predictor 15 /Colors {colours} /BitsPerComponent 8 /Columns {width} >> "
         f"/Length {len(stream)} >>\nstream\n").encode() + stream + b"\nendstream",
        f"<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n".encode() + body + b"\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for offset in offsets:
        out += f"{offset:010d} 00000 n \n".encode()
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    open(name, "wb").write(out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: png2pdf.py IN.png OUT.pdf")
    write_pdf(sys.argv[2], *read_png(sys.argv[1]))
