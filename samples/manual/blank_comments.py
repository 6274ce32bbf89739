#!/usr/bin/env python3
"""Blanks out the comments of PDF files outside their streams, in place.

gropdf places a PDF picture with a line-by-line parser that takes a comment ("% 1" after a
dictionary key, the binary marker line after the header) for a dictionary key. Comments
become spaces of the same length, so every byte offset of the cross-reference table stays
right and the file is still a valid PDF."""
import re
import sys

for name in sys.argv[1:]:
    lines = open(name, "rb").read().split(b"\n")
    in_stream = False
    for i, line in enumerate(lines):
        if i == 0 or line.startswith(b"%%EOF"):
            continue
        if in_stream:
            in_stream = not re.match(rb"endstream", line)
            continue
        if re.search(rb"stream\s*$", line) and not line.startswith(b"endstream"):
            in_stream = True
        comment = line.find(b"%")
        if comment >= 0 and b"(" not in line:
            lines[i] = line[:comment] + b" " * (len(line) - comment)
    open(name, "wb").write(b"\n".join(lines))
