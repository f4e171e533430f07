#!/usr/bin/env python3
"""Writes the sample bitmap-button pictures (24-bit .bmp) beside this script.

Used by the demo's controls page and by the button tests' resource module.
Each picture is a flat face with a one-pixel border and a right-pointing
triangle, so that up, pressed and disabled are told apart at a glance and a
test can read a face pixel (the centre of the top-left quarter).
"""
import os
import struct

WIDTH, HEIGHT = 32, 20

# name: (face, border, glyph) as (r, g, b)
PICTURES = {
    "btn_up.bmp": ((0x40, 0x80, 0xC0), (0xFF, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF)),
    "btn_down.bmp": ((0x20, 0x40, 0x60), (0x00, 0x00, 0x00), (0xC0, 0xC0, 0xC0)),
    "btn_grey.bmp": ((0x80, 0x80, 0x80), (0xC0, 0xC0, 0xC0), (0xA0, 0xA0, 0xA0)),
}


def pixel(x, y, face, border, glyph):
    if x in (0, WIDTH - 1) or y in (0, HEIGHT - 1):
        return border
    # Triangle pointing right: 9 pixels tall at x = 12, narrowing to its tip at x = 20.
    left, tip, cy = 12, 20, HEIGHT // 2
    if left <= x <= tip and abs(y - cy) <= min(4, (tip - x) // 2 + 0):
        return glyph
    return face


def bmp(face, border, glyph):
    row_bytes = (WIDTH * 3 + 3) & ~3
    rows = []
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y, face, border, glyph)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + data


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, colours in PICTURES.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(bmp(*colours))


if __name__ == "__main__":
    main()
