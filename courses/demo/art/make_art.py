#!/usr/bin/env python3
"""Draws the demo course's logo and bullet as indexed PNGs of four entries.

Each pixel is a colour number 0-3 (0 is the black background, 1-3 the colours of
the graphics palette), so `course image to-scr` takes the numbers as they are.
The PNGs are shown in palette 1: black, cyan, magenta, light grey.
Run from this folder: python3 make_art.py
"""
import struct
import zlib

PALETTE_1 = [(0, 0, 0), (0x00, 0xAA, 0xAA), (0xAA, 0x00, 0xAA), (0xAA, 0xAA, 0xAA)]


def write_png(path, rows):
    """rows: lists of colour numbers 0-3, all of one length."""
    width, height = len(rows[0]), len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    palette = b"".join(bytes(c) for c in PALETTE_1)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height, colour=0):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def box(self, x0, y0, x1, y1, colour, corner=0):
        """A filled box, its corners cut off by `corner` pixels (a rounded look)."""
        for y in range(y0, y1 + 1):
            inset = max(0, corner - min(y - y0, y1 - y))
            for x in range(x0 + inset, x1 - inset + 1):
                self.dot(x, y, colour)

    def triangle(self, apex, base_left, base_right, colour):
        """A tail from a horizontal base (base_left.y == base_right.y) down to the apex."""
        (ax, ay), (lx, ly), (rx, _) = apex, base_left, base_right
        for y in range(ly, ay + 1):
            t = (y - ly) / max(1, ay - ly)
            for x in range(round(lx + (ax - lx) * t), round(rx + (ax - rx) * t) + 1):
                self.dot(x, y, colour)

    def glyph(self, x0, y0, pattern, colour, scale):
        for gy, line in enumerate(pattern):
            for gx, ch in enumerate(line):
                if ch == "#":
                    self.box(x0 + gx * scale, y0 + gy * scale, x0 + gx * scale + scale - 1,
                             y0 + gy * scale + scale - 1, colour)


QUESTION = [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."]
EXCLAIM = ["##", "##", "##", "##", "##", "..", "##"]


def logo():
    """A badge for the top left corner of the frame: the customer's question and the
    answer that meets it, as two speech bubbles."""
    c = Canvas(56, 56, 1)
    for i in range(2):  # a light grey rim that the frame lines run into
        c.box(i, i, 55 - i, i, 3)
        c.box(i, 55 - i, 55 - i, 55 - i, 3)
        c.box(i, i, i, 55 - i, 3)
        c.box(55 - i, i, 55 - i, 55 - i, 3)
    # the question: light grey bubble, tail down to the left
    c.box(6, 6, 33, 27, 3, corner=4)
    c.triangle((8, 34), (10, 27), (17, 27), 3)
    c.glyph(15, 9, QUESTION, 2, 2)
    # the answer: magenta bubble with a black outline, tail down to the right
    c.box(21, 25, 50, 47, 0, corner=5)
    c.triangle((49, 52), (38, 47), (46, 47), 0)
    c.box(22, 26, 49, 46, 2, corner=4)
    c.triangle((47, 50), (39, 46), (45, 46), 2)
    c.glyph(34, 29, EXCLAIM, 3, 2)
    return c.rows


def bullet():
    """A small ball with a highlight, one text row high, three pixels clear of the text."""
    return [[int(ch) for ch in line] for line in [
        "00000000",
        "02222000",
        "23322200",
        "23222200",
        "22222200",
        "22222200",
        "02222000",
        "00000000",
    ]]


if __name__ == "__main__":
    write_png("logo.png", logo())
    write_png("bullet.png", bullet())
