#!/usr/bin/env python3
"""Draws the chemistry set of the picture page and writes it as chemset.png.

A flask on a tripod is joined by a bent tube to a tall vessel (a cone, a narrow neck,
a bulb and a stoppered mouth); a delivery tube leads from the stopper to a spout
above a small test tube held by a clamp stand; a beaker stands on the bench. The picture page fills the vessel
level by level and lets drops fall from the spout into the test tube, so the
picture must give every fill a closed outline:

  - the flask's liquid at (66,130): a closed colour-3 outline;
  - the vessel: a closed colour-1 outline whose walls pass through both ends of each
    of the page's five lids, so that every lid closes a level;
  - the test tube at x 96-100: a closed colour-3 outline below row 24;
  - the spout's opening at (98,12), right above the drop, which forms at (98,13).

Points are screen points, as the page uses them; the page puts the picture's top left
corner at (3,3). The script checks the outlines by playing the page's fills on its
own copy of the screen, then writes an indexed PNG with the four colours of graphics
palette 1. Build the image file with

    course image to-scr --max-bytes 4612 courses/demo/art/chemset.png courses/demo/disk/CHEMSET.SCR

Uses the Python standard library only.
"""
import struct
import sys
import zlib
from pathlib import Path

ORIGIN = (3, 3)          # where the picture page puts the picture
WIDTH, HEIGHT = 128, 144  # 4 + 144 rows * 32 bytes = 4,612 bytes, the page's buffer
BLACK, CYAN, MAGENTA, WHITE = 0, 1, 2, 3
PALETTE = [(0, 0, 0), (0x00, 0xAA, 0xAA), (0xAA, 0x00, 0xAA), (0xAA, 0xAA, 0xAA)]

# The page's lids (colour 1), each with the points it fills below it.
LIDS = [((54, 66, 99), [(66, 120), (55, 100)]),
        ((26, 48, 93), [(59, 96)]),
        ((34, 38, 66), [(28, 92)]),
        ((24, 42, 46), [(35, 64)]),
        ((27, 38, 40), [(29, 42)])]
COLUMN_LIDS = [41, 37, 33, 29]


class Canvas:
    """Colour numbers by screen point; points off the picture are ignored."""

    def __init__(self):
        self.pixels = {}

    def plot(self, x, y, colour):
        if ORIGIN[0] <= x < ORIGIN[0] + WIDTH and ORIGIN[1] <= y < ORIGIN[1] + HEIGHT:
            self.pixels[(x, y)] = colour

    def get(self, x, y):
        return self.pixels.get((x, y), BLACK)

    def box(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.plot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, sx = abs(x1 - x0), 1 if x0 < x1 else -1
        dy, sy = -abs(y1 - y0), 1 if y0 < y1 else -1
        error = dx + dy
        while True:
            self.plot(x0, y0, colour)
            if (x0, y0) == (x1, y1):
                return
            if 2 * error >= dy:
                error, x0 = error + dy, x0 + sx
            if 2 * error <= dx:
                error, y0 = error + dx, y0 + sy

    def shape(self, points, colour):
        """A shape's outline: the points of the set with a side neighbour outside it.
        Such an outline always closes against a fill that spreads to side neighbours."""
        for x, y in points:
            if any(n not in points for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))):
                self.plot(x, y, colour)


def spans(rows):
    """The points of a shape given as {row: (left, right)}."""
    return {(x, y) for y, (left, right) in rows.items() for x in range(left, right + 1)}


def disc(cx, cy, radius):
    r = int(radius) + 1
    return {(x, y) for y in range(cy - r, cy + r + 1) for x in range(cx - r, cx + r + 1)
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2}


def rect(x0, y0, x1, y1):
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


FLASK_CENTRE, FLASK_RADIUS = (61, 121), 15.5
LIQUID_SURFACE = 125


def vessel():
    """The vessel's glass and everything inside it, from the mouth down to the flask."""
    rows = {29: (26, 39), 30: (26, 39)}                      # the lip
    rows.update({y: (27, 38) for y in range(31, 41)})        # the mouth, lid 5 at row 40
    rows.update({41: (26, 39), 42: (25, 40), 43: (24, 41)})
    rows.update({y: (24, 42) for y in range(44, 47)})        # lid 4 at row 46
    bulb = [(23, 43), (22, 44), (22, 44), (22, 44), (22, 44), (23, 43), (24, 42), (25, 41),
            (26, 41), (27, 40), (28, 40), (29, 39), (30, 39), (31, 38), (33, 38)]
    rows.update({47 + i: span for i, span in enumerate(bulb)})
    rows.update({y: (34, 38) for y in range(62, 71)})        # the neck, lid 3 at row 66
    for y in range(71, 93):                                  # the cone, down to lid 2 at row 93
        rows[y] = (round(34 - 8 * (y - 70) / 22), round(38 + 9 * (y - 70) / 22))
    rows.update({y: (26, 66) for y in range(93, 100)})       # the bent tube, lid 1 at row 99
    rows.update({y: (54, 66) for y in range(100, 109)})      # the flask's neck
    return spans(rows) | disc(*FLASK_CENTRE, FLASK_RADIUS)


def test_tube():
    return rect(96, 25, 100, 44) | rect(97, 45, 99, 45)


def draw():
    c = Canvas()
    glass = vessel()
    c.shape(glass, CYAN)
    for (left, right, row), _ in LIDS:  # each lid ends on the wall
        c.plot(left, row, CYAN)
        c.plot(right, row, CYAN)
    liquid = {p for p in disc(*FLASK_CENTRE, FLASK_RADIUS - 1) if p[1] >= LIQUID_SURFACE}
    c.shape(liquid, WHITE)

    # The delivery tube from the stopper to the spout, with a bead of liquid at its tip.
    c.shape(rect(31, 7, 33, 24) | rect(31, 7, 99, 9) | rect(97, 7, 99, 12), CYAN)
    c.plot(98, 12, MAGENTA)
    c.box(27, 24, 38, 27, WHITE)  # the stopper
    c.box(28, 28, 37, 34, WHITE)

    # The test tube, open at the top, in a clamp on a stand.
    c.shape(test_tube(), WHITE)
    c.box(97, 25, 99, 25, BLACK)
    c.box(118, 12, 119, 141, WHITE)   # rod
    c.box(115, 33, 121, 38, WHITE)    # boss
    c.box(101, 35, 114, 36, WHITE)    # arm
    c.box(94, 33, 95, 38, WHITE)      # jaws
    c.box(101, 33, 102, 38, WHITE)
    c.box(111, 140, 130, 141, WHITE)  # base

    # A beaker of the same liquid on the bench.
    c.shape(rect(86, 110, 108, 143), CYAN)
    c.box(87, 110, 107, 110, BLACK)
    c.plot(85, 109, CYAN)
    c.plot(109, 109, CYAN)
    c.box(87, 127, 107, 142, MAGENTA)

    # The tripod, its gauze and the burner under the flask; the bench.
    c.box(42, 137, 80, 137, WHITE)
    c.line(44, 138, 40, 143, WHITE)
    c.line(78, 138, 82, 143, WHITE)
    c.box(58, 141, 64, 143, WHITE)
    c.box(60, 140, 62, 140, MAGENTA)
    c.plot(61, 139, MAGENTA)
    c.box(3, 144, 130, 144, WHITE)
    return c, glass


def fill(screen, x, y, colour, border):
    """The page's fill: every point reachable through side neighbours that are not of
    the border colour. Returns the points it took."""
    taken, todo = set(), [(x, y)]
    while todo:
        p = todo.pop()
        if p in taken or screen.get(*p) == border or not (0 <= p[0] < 320 and 0 <= p[1] < 200):
            continue
        taken.add(p)
        screen.pixels[p] = colour
        todo += [(p[0] - 1, p[1]), (p[0] + 1, p[1]), (p[0], p[1] - 1), (p[0], p[1] + 1)]
    return taken


def check(picture, glass):
    """Plays the page's fills and stops with a message when one leaves its outline."""
    screen = Canvas()
    screen.pixels = dict(picture.pixels)

    def expect_inside(taken, area, what):
        if not taken or not taken <= area:
            sys.exit(f"chemset: the fill of {what} is not closed in by its outline")

    expect_inside(fill(screen, 66, 130, MAGENTA, WHITE), glass, "the flask's liquid")
    for (left, right, row), points in LIDS:
        for x in range(left, right + 1):
            screen.pixels[(x, row)] = CYAN
        for point in points:
            expect_inside(fill(screen, *point, MAGENTA, CYAN), glass, f"the level below row {row}")
        for x in range(left + 1, right):
            screen.pixels[(x, row)] = MAGENTA
    for row in COLUMN_LIDS:
        for x in range(96, 101):
            screen.pixels[(x, row)] = WHITE
        expect_inside(fill(screen, 97, row + 1, MAGENTA, WHITE), test_tube(), f"the test tube below row {row}")
        for x in range(97, 100):
            screen.pixels[(x, row)] = MAGENTA


def png(picture):
    """An indexed PNG, 2 bits a pixel, with the four colours of graphics palette 1."""
    raw = bytearray()
    for y in range(HEIGHT):
        row = [picture.get(ORIGIN[0] + x, ORIGIN[1] + y) for x in range(WIDTH)]
        raw.append(0)  # no filter
        raw += bytes((row[i] << 6) | (row[i + 1] << 4) | (row[i + 2] << 2) | row[i + 3]
                     for i in range(0, WIDTH, 4))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 2, 3, 0, 0, 0))
            + chunk(b"PLTE", bytes(v for rgb in PALETTE for v in rgb))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    picture, glass = draw()
    check(picture, glass)
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_suffix(".png")
    out.write_bytes(png(picture))


if __name__ == "__main__":
    main()
