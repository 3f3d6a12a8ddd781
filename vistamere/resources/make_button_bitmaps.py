#!/usr/bin/env python3
"""Draws the status-bar button's two pictures, 16 x 16 pixels in the 16
standard colours: a small popup box with lines of text beside the mouse
pointer, in colour (bitmap 214, enabled) and in grey (bitmap 215, disabled).

Run it from this folder to write button_enabled.bmp and button_disabled.bmp;
the files are committed, so the build does not need Python."""

import struct

# The 16 standard colours as (red, green, blue), in their usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# k black, n navy, s silver (the button face), g grey, y yellow, w white.
PICTURE = [
    "ssssssssssssssss",
    "skkkkkkkkkkkksss",
    "skyyyyyyyyyykgss",
    "skynnnnnnnyykgss",
    "skyyyyyyyyyykgss",
    "skynnnnnyyyykgss",
    "skyyyyyyyyyykgss",
    "skynnnnnnnnykgss",
    "skyyyyyyyyyykgss",
    "skkkkkkkkkkkkgss",
    "ssgggggkggggggss",
    "ssssssskkssssss",
    "ssssssskwkssssss",
    "ssssssskwwksssss",
    "ssssssskwwwkssss",
    "ssssssskwkkkssss",
]

COLOUR = {"k": 0, "n": 4, "s": 7, "g": 8, "y": 11, "w": 15}
GREY = {"k": 8, "n": 8, "s": 7, "g": 8, "y": 15, "w": 15}


def rows(mapping):
    for line in PICTURE:
        line = (line + "s" * 16)[:16]
        yield [mapping[c] for c in line]


def bmp(mapping):
    pixels = b""
    for row in reversed(list(rows(mapping))):  # bottom-up
        pixels += bytes((row[i] << 4) | row[i + 1] for i in range(0, 16, 2))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + pixels


if __name__ == "__main__":
    with open("button_enabled.bmp", "wb") as f:
        f.write(bmp(COLOUR))
    with open("button_disabled.bmp", "wb") as f:
        f.write(bmp(GREY))
