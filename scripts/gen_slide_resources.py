#!/usr/bin/env python3
"""Draws the slide's bitmaps, cursors and icon into src/resources/slide/.

Python 3 standard library only; the output is byte-for-byte reproducible.
Regenerate with:  python3 scripts/gen_slide_resources.py
(the files are committed; slide.rc names them)."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "resources", "slide")

# The standard 16-colour palette (index: RGB).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DKRED, GREY, DKGREY, RED, GREEN, BLUE, WHITE = 0, 1, 7, 8, 9, 10, 12, 15


def canvas(w, h, fill):
    return [[fill] * w for _ in range(h)]


def rect(img, x0, y0, x1, y1, c):
    """Fills x0..x1, y0..y1 inclusive."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = c


def palette_bytes():
    return b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)


def pack4(img):
    """4-bit rows, bottom-up, each padded to 4 bytes."""
    w = len(img[0])
    stride = ((w * 4 + 31) // 32) * 4
    out = b""
    for row in reversed(img):
        data = bytearray(stride)
        for x, c in enumerate(row):
            data[x // 2] |= c << (4 if x % 2 == 0 else 0)
        out += bytes(data)
    return out


def pack1(bits):
    """1-bit rows, bottom-up, each padded to 4 bytes."""
    w = len(bits[0])
    stride = ((w + 31) // 32) * 4
    out = b""
    for row in reversed(bits):
        data = bytearray(stride)
        for x, b in enumerate(row):
            if b:
                data[x // 8] |= 0x80 >> (x % 8)
        out += bytes(data)
    return out


def info_header(w, h, bpp, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, image_size, 0, 0, colours, 0)


def write_bmp(name, img):
    pixels = pack4(img)
    header = info_header(len(img[0]), len(img), 4, len(pixels), 16) + palette_bytes()
    offset = 14 + len(header)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset))
        f.write(header + pixels)


def write_icon_file(name, kind, width, height, dib, hotspot=(0, 0), colours=0):
    """kind 1 icon, 2 cursor; one image."""
    x, y = hotspot
    planes_or_x, bpp_or_y = (1, 4) if kind == 1 else (x, y)
    entry = struct.pack("<BBBBHHII", width, height, colours, 0, planes_or_x, bpp_or_y, len(dib), 6 + 16)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<HHH", 0, kind, 1) + entry + dib)


def slot():
    """40 x 140: light grey face, a groove at x 17..21, a scale on the right."""
    img = canvas(40, 140, GREY)
    rect(img, 17, 8, 17, 132, DKGREY)
    rect(img, 18, 8, 20, 132, BLACK)
    rect(img, 21, 8, 21, 132, WHITE)
    rect(img, 17, 8, 21, 8, DKGREY)
    rect(img, 17, 132, 21, 132, WHITE)
    for y in range(24, 121, 8):     # long ticks every 8 rows, 24..120
        rect(img, 34, y, 39, y, BLACK)
        rect(img, 0, y, 3, y, BLACK)
    for y in range(28, 117, 8):     # short ticks between
        rect(img, 37, y, 39, y, BLACK)
        rect(img, 0, y, 1, y, BLACK)
    return img


def knob(face, line, outline=BLACK):
    """30 x 21 stepped knob: wide middle, narrowing in two steps; its middle
    black (or coloured) line is row 10."""
    img = canvas(30, 21, GREY)
    steps = [(0, 2, 6), (3, 5, 3), (6, 14, 0), (15, 17, 3), (18, 20, 6)]
    for y0, y1, inset in steps:
        rect(img, inset, y0, 29 - inset, y1, face)
    for y in range(21):             # outline: left and right edges of each row's span
        inset = next(i for a, b, i in steps if a <= y <= b)
        img[y][inset] = outline
        img[y][29 - inset] = outline
        if y in (0, 20):
            rect(img, inset, y, 29 - inset, y, outline)
        if y in (3, 6):             # the steps' upper ledges
            prev = next(i for a, b, i in steps if a <= y - 1 <= b)
            rect(img, inset, y, prev, y, outline)
            rect(img, 29 - prev, y, 29 - inset, y, outline)
        if y in (14, 17):           # and the lower ones
            nxt = next(i for a, b, i in steps if a <= y + 1 <= b)
            rect(img, inset, y, nxt, y, outline)
            rect(img, 29 - nxt, y, 29 - inset, y, outline)
    # highlight above the line, shadow below
    rect(img, 1, 7, 28, 7, WHITE)
    rect(img, 1, 13, 28, 13, DKGREY)
    rect(img, 1, 10, 28, 10, line)
    return img


def cursor(draw, hotspot):
    """32 x 32 monochrome cursor; draw(p) marks pixels 'B' black or 'W' white."""
    pix = [[None] * 32 for _ in range(32)]
    draw(pix)
    xor = [[1 if p == "W" else 0 for p in row] for row in pix]
    andm = [[1 if p is None else 0 for p in row] for row in pix]
    xor_bits, and_bits = pack1(xor), pack1(andm)
    mono = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    dib = info_header(32, 64, 1, len(xor_bits) + len(and_bits), 2) + mono + xor_bits + and_bits
    return dib


def thumb_shape(pix):
    """An upward thumb whose tip is at (15, 8), over a closed fist."""
    def fill(x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                pix[y][x] = c
    fill(12, 7, 19, 20, "B")        # thumb, outlined
    fill(13, 8, 18, 20, "W")
    fill(13, 7, 18, 7, "B")
    pix[7][12] = None
    pix[7][19] = None
    fill(8, 18, 25, 29, "B")        # fist
    fill(9, 19, 24, 28, "W")
    fill(13, 18, 18, 20, "W")
    for x in (13, 17, 21):          # folded fingers
        fill(x, 22, x, 28, "B")
    fill(12, 21, 19, 21, "B")


def no_shape(pix):
    """A circle centred on (16, 15) with a diagonal bar."""
    cx, cy = 16, 15
    for y in range(32):
        for x in range(32):
            r2 = (x - cx) ** 2 + (y - cy) ** 2
            if 9 ** 2 <= r2 <= 12 ** 2:
                pix[y][x] = "B"
            elif 8 ** 2 <= r2 < 9 ** 2 or 12 ** 2 < r2 <= 13 ** 2:
                pix[y][x] = "W"
            if r2 < 9 ** 2 and abs((x - cx) - (y - cy)) <= 2:
                pix[y][x] = "B"
            elif r2 < 9 ** 2 and abs((x - cx) - (y - cy)) == 3:
                pix[y][x] = "W"


def icon():
    """32 x 32, 16 colours: a small slide, slot and knob."""
    img = canvas(32, 32, GREY)
    rect(img, 0, 0, 31, 0, WHITE)
    rect(img, 0, 0, 0, 31, WHITE)
    rect(img, 0, 31, 31, 31, BLACK)
    rect(img, 31, 0, 31, 31, BLACK)
    rect(img, 14, 3, 14, 28, DKGREY)
    rect(img, 15, 3, 16, 28, BLACK)
    rect(img, 17, 3, 17, 28, WHITE)
    for y in range(4, 29, 4):
        rect(img, 25, y, 29, y, BLACK)
    rect(img, 6, 15, 25, 21, BLACK)
    rect(img, 7, 16, 24, 20, GREY)
    rect(img, 7, 16, 24, 16, WHITE)
    rect(img, 7, 18, 24, 18, RED)
    xor = pack4(img)
    andm = pack1([[0] * 32 for _ in range(32)])
    return info_header(32, 64, 4, len(xor) + len(andm), 16) + palette_bytes() + xor + andm


def main():
    os.makedirs(OUT, exist_ok=True)
    write_bmp("slot.bmp", slot())
    write_bmp("slide_active.bmp", knob(GREY, BLACK))
    write_bmp("slide_focus.bmp", knob(GREY, BLUE))
    write_bmp("slide_off.bmp", knob(DKGREY, BLACK, DKGREY))
    write_bmp("slide_switch.bmp", knob(GREY, RED))
    write_icon_file("thumb.cur", 2, 32, 32, cursor(thumb_shape, (15, 8)), (15, 8))
    write_icon_file("thumb2.cur", 2, 32, 32, cursor(no_shape, (16, 15)), (16, 15))
    write_icon_file("slide.ico", 1, 32, 32, icon(), colours=16)


if __name__ == "__main__":
    main()
