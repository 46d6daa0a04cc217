#!/usr/bin/env python3
"""Draws Ferrow's toolbar and menu icons into resources/icons/ as 24 x 24 RGBA PNG files.

Usage: python3 scripts/make_icons.py [output folder]

Only the standard library: each icon is a list of filled shapes, rasterised with 4 x 4
supersampling for smooth edges and composited front to back, then written as PNG with zlib.
The output is deterministic, so running the script again reproduces the committed files byte
for byte. Coordinates are pixels of the 24 x 24 icon, x to the right, y downward.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 24
SUPER = 4  # samples per pixel along each axis


# ---- colours (r, g, b, a), components 0..1 ---------------------------------------------------

def rgb(hex_text, alpha=1.0):
    v = int(hex_text.lstrip("#"), 16)
    return ((v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0, alpha)


INK = rgb("#2b2b2b")
WHITE = rgb("#ffffff")
PAPER = rgb("#fbfbf6")
BLUE = rgb("#2f6db5")
LIGHT_BLUE = rgb("#9cc3ea")
YELLOW = rgb("#f2c230")
DARK_YELLOW = rgb("#c9971a")
GREEN = rgb("#4d9a3a")
EARTH = rgb("#9b6b3c")
GREY = rgb("#9a9a9a")
RED = rgb("#c8402f")


# ---- shapes: (inside(x, y) -> bool, bounding box) ----------------------------------------------

def rect(x0, y0, x1, y1):
    return (lambda x, y: x0 <= x < x1 and y0 <= y < y1), (x0, y0, x1, y1)


def circle(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, width):
    h = width / 2.0
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= h), (cx - r - h, cy - r - h, cx + r + h, cy + r + h)


def ellipse(cx, cy, rx, ry):
    return (lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0), (cx - rx, cy - ry, cx + rx, cy + ry)


def _segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def polyline(points, width, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    segs = list(zip(pts, pts[1:]))
    h = width / 2.0

    def inside(x, y):
        return any(_segment_distance(x, y, a[0], a[1], b[0], b[1]) <= h for a, b in segs)

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return inside, (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h)


def polygon(points):
    n = len(points)

    def inside(x, y):
        odd = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                odd = not odd
            j = i
        return odd

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def arc_points(cx, cy, r, start_deg, end_deg, steps=24):
    return [(cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
             cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps)))
            for i in range(steps + 1)]


def ellipse_points(cx, cy, rx, ry, steps=48):
    return [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def dashes(points, closed, dash=2.0, step=0.25):
    """Splits a path into its 'on' pieces: dashes of the given length with gaps as long."""
    pts = list(points) + ([points[0]] if closed else [])
    pieces, current, travelled = [], [], 0.0
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        length = math.hypot(bx - ax, by - ay)
        n = max(1, int(math.ceil(length / step)))
        for i in range(n + 1):
            t = i / float(n)
            on = int((travelled + t * length) / dash) % 2 == 0
            p = (ax + (bx - ax) * t, ay + (by - ay) * t)
            if on:
                current.append(p)
            elif current:
                pieces.append(current)
                current = []
        travelled += length
    if current:
        pieces.append(current)
    return [p for p in pieces if len(p) > 1]


# ---- canvas ---------------------------------------------------------------------------------

class Canvas:
    def __init__(self):
        # premultiplied r, g, b, a per pixel
        self.px = [[[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE)] for _ in range(SIZE)]

    def fill(self, shape, colour):
        """Composites `colour` (an rgba tuple or a function of x, y) over the pixels the shape covers."""
        inside, (bx0, by0, bx1, by1) = shape
        x0, y0 = max(0, int(math.floor(bx0)) - 1), max(0, int(math.floor(by0)) - 1)
        x1, y1 = min(SIZE, int(math.ceil(bx1)) + 1), min(SIZE, int(math.ceil(by1)) + 1)
        offsets = [(i + 0.5) / SUPER for i in range(SUPER)]
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = sum(1 for oy in offsets for ox in offsets if inside(px + ox, py + oy))
                if not hits:
                    continue
                cover = hits / float(SUPER * SUPER)
                r, g, b, a = colour(px + 0.5, py + 0.5) if callable(colour) else colour
                a *= cover
                dst = self.px[py][px]
                keep = 1.0 - a
                dst[0] = r * a + dst[0] * keep
                dst[1] = g * a + dst[1] * keep
                dst[2] = b * a + dst[2] * keep
                dst[3] = a + dst[3] * keep

    def outline(self, points, colour, width=1.2, closed=True):
        self.fill(polyline(points, width, closed), colour)

    def shape(self, points, fill, line=INK, width=1.2):
        self.fill(polygon(points), fill)
        self.outline(points, line, width)

    def ants(self, points, closed=True):
        """A selection outline: white under black dashes, readable on light and dark backgrounds."""
        self.fill(polyline(points, 2.2, closed), WHITE)
        for piece in dashes(points, closed):
            self.fill(polyline(piece, 1.3), INK)

    def png(self):
        raw = bytearray()
        for row in self.px:
            raw.append(0)  # filter type 0 on every row
            for r, g, b, a in row:
                if a <= 0.0:
                    raw += b"\0\0\0\0"
                    continue
                raw += bytes(max(0, min(255, int(round(v / a * 255.0)))) for v in (r, g, b))
                raw.append(max(0, min(255, int(round(a * 255.0)))))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# ---- shared pieces ----------------------------------------------------------------------------

def arrow_head(c, tip, direction, size, colour):
    dx, dy = direction
    length = math.hypot(dx, dy)
    dx, dy = dx / length, dy / length
    base = (tip[0] - dx * size, tip[1] - dy * size)
    c.fill(polygon([tip, (base[0] - dy * size * 0.75, base[1] + dx * size * 0.75),
                    (base[0] + dy * size * 0.75, base[1] - dx * size * 0.75)]), colour)


def move_cross(c, cx, cy, reach, colour, width=1.8, head=3.0):
    c.fill(polyline([(cx - reach + head, cy), (cx + reach - head, cy)], width), colour)
    c.fill(polyline([(cx, cy - reach + head), (cx, cy + reach - head)], width), colour)
    for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        arrow_head(c, (cx + d[0] * reach, cy + d[1] * reach), d, head, colour)


def undo_arrow(c, mirror):
    def m(p):
        return (SIZE - p[0], p[1]) if mirror else p
    path = [(7.0, 19.0)] + arc_points(13.0, 13.0, 6.0, 90.0, -90.0) + [(9.0, 7.0)]
    c.fill(polyline([m(p) for p in path], 2.6), BLUE)
    arrow_head(c, m((3.0, 7.0)), (-1 if not mirror else 1, 0), 5.5, BLUE)


def ground(c, points, colour=EARTH):
    c.shape(points, colour, INK, 1.0)


# ---- the icons --------------------------------------------------------------------------------

def file_new(c):
    c.shape([(5, 2), (15, 2), (20, 7), (20, 22), (5, 22)], PAPER)
    c.shape([(15, 2), (15, 7), (20, 7)], rgb("#d8d8d0"), INK, 1.0)


def file_open(c):
    c.shape([(2, 5), (9, 5), (11, 7), (20, 7), (20, 20), (2, 20)], DARK_YELLOW)
    c.shape([(5, 10), (23, 10), (20, 20), (2, 20)], YELLOW)


def file_save(c):
    c.shape([(3, 3), (18, 3), (21, 6), (21, 21), (3, 21)], BLUE)
    c.fill(rect(7, 3.6, 16, 9), rgb("#dfe6ee"))
    c.fill(rect(12.5, 4.5, 14.5, 8), INK)
    c.fill(rect(6, 13, 18, 20.4), WHITE)
    c.fill(rect(8, 15, 16, 16), GREY)
    c.fill(rect(8, 17.5, 16, 18.5), GREY)


def edit_undo(c):
    undo_arrow(c, mirror=False)


def edit_redo(c):
    undo_arrow(c, mirror=True)


def tool_pan(c):
    move_cross(c, 12, 12, 10, INK, 2.2, 4.2)


def tool_zoom(c):
    c.fill(circle(10, 10, 6), rgb("#cfe3f7", 0.9))
    c.fill(ring(10, 10, 6, 2.2), INK)
    c.fill(polyline([(14.8, 14.8), (20.5, 20.5)], 3.6), INK)


def select_rectangle(c):
    c.ants([(4, 5), (20, 5), (20, 19), (4, 19)])


def select_ellipse(c):
    c.ants(ellipse_points(12, 12, 9, 7))


def select_column(c):
    c.fill(rect(9, 2, 15, 22), rgb("#9cc3ea", 0.6))
    c.ants([(9, 2), (15, 2), (15, 22), (9, 22)])


def select_row(c):
    c.fill(rect(2, 9, 22, 15), rgb("#9cc3ea", 0.6))
    c.ants([(2, 9), (22, 9), (22, 15), (2, 15)])


def select_freehand(c):
    loop = [(5, 10), (7, 5), (12, 3.5), (17, 4.5), (20.5, 8), (19.5, 12.5), (15, 14.5),
            (10, 14), (7, 15.5), (5, 13)]
    c.ants(loop)
    c.fill(polyline([(7, 15.5), (6.5, 18.5), (9, 21.5), (12, 20.5)], 1.6), INK)


def select_polygon(c):
    corners = [(3, 18), (8, 4), (19, 7), (21, 19), (12, 14.5)]
    c.ants(corners)
    for x, y in corners:
        c.fill(rect(x - 1.5, y - 1.5, x + 1.5, y + 1.5), INK)


def select_magic_wand(c):
    c.fill(polyline([(4, 20), (14, 10)], 3.0), INK)
    c.fill(polyline([(12.5, 11.5), (14, 10)], 3.0), WHITE)
    star = []
    for i in range(8):
        r = 5.5 if i % 2 == 0 else 1.8
        a = math.radians(i * 45 - 90)
        star.append((17 + r * math.cos(a), 7 + r * math.sin(a)))
    c.shape(star, YELLOW, INK, 0.8)
    c.fill(circle(21, 14, 1.1), YELLOW)
    c.fill(circle(10, 4, 1.0), YELLOW)


def select_move(c):
    c.ants([(2, 2), (14, 2), (14, 14), (2, 14)])
    move_cross(c, 16.5, 16.5, 6.5, INK, 1.8, 3.0)


def tool_custom_paint(c):
    c.fill(polyline([(20.5, 3.5), (12.5, 11.5)], 3.0), EARTH)
    c.fill(polyline([(12.5, 11.5), (10.5, 13.5)], 4.2), GREY)
    c.shape([(9, 12.5), (11.5, 15), (7, 20.5), (3, 21), (3.5, 17)], BLUE, INK, 1.0)


def tool_custom_clone(c):
    c.shape([(9.5, 12), (10.5, 7), (13.5, 7), (14.5, 12)], EARTH, INK, 1.0)
    c.fill(circle(12, 5, 3.3), EARTH)
    c.fill(ring(12, 5, 3.3, 1.0), INK)
    c.shape([(5, 12), (19, 12), (19, 16), (5, 16)], RED, INK, 1.0)
    c.fill(rect(4, 16, 20, 18), INK)
    c.fill(polyline([(4, 21), (20, 21)], 1.4), rgb("#c8402f", 0.6))


def tool_flood_fill(c):
    c.shape([(4, 10), (11, 3), (19, 11), (12, 18)], rgb("#d9d9d9"))
    c.fill(polyline(arc_points(11.5, 6.5, 4.0, 200, 340), 1.2), INK)
    c.shape([(4, 10), (12, 18), (9, 18.5), (3.5, 14)], BLUE, BLUE, 0.6)
    c.fill(circle(3.5, 18.5, 2.3), BLUE)
    c.fill(polygon([(2.0, 17.0), (5.0, 17.0), (3.5, 13.0)]), BLUE)


def tool_gradient(c):
    c.fill(rect(3, 5, 21, 19), lambda x, y: (1.0 - (x - 3) / 18.0,) * 3 + (1.0,))
    c.outline([(3, 5), (21, 5), (21, 19), (3, 19)], INK, 1.2)


def tool_paint_line(c):
    c.fill(polyline([(4.5, 19.5), (19.5, 4.5)], 2.6), BLUE)
    c.fill(circle(4.5, 19.5, 2.4), INK)
    c.fill(circle(19.5, 4.5, 2.4), INK)


def tool_tesselate(c):
    a, b, cc, d, e = (2.5, 20.5), (11, 3), (21.5, 19), (12.5, 13.5), (17.5, 7.5)
    for p, q in ((a, b), (b, cc), (cc, a), (a, d), (b, d), (cc, d), (b, e), (e, cc), (e, d)):
        c.fill(polyline([p, q], 1.3), GREEN)
    for x, y in (a, b, cc, d, e):
        c.fill(circle(x, y, 1.9), INK)


def recompute_lighting(c):
    for i in range(8):
        ang = math.radians(i * 45)
        c.fill(polyline([(8 + 4.8 * math.cos(ang), 8 + 4.8 * math.sin(ang)),
                         (8 + 7.0 * math.cos(ang), 8 + 7.0 * math.sin(ang))], 1.4), DARK_YELLOW)
    c.fill(circle(8, 8, 3.6), YELLOW)
    c.shape([(1.5, 22), (9, 13), (13, 16.5), (17.5, 10), (22.5, 22)], GREEN, INK, 1.0)


def app_about(c):
    c.fill(circle(12, 12, 9.8), BLUE)
    c.fill(ring(12, 12, 9.8, 1.0), INK)
    c.fill(circle(12, 7, 1.7), WHITE)
    c.fill(rect(10.6, 10, 13.4, 18.5), WHITE)


def tool_paint(c):
    ground(c, [(2, 21), (2, 16), (7, 16), (9, 10), (15, 10), (17, 16), (22, 16), (22, 21)])
    c.fill(polyline([(5.5, 10), (18.5, 10)], 1.6), BLUE)
    arrow_head(c, (12, 9.2), (0, 1), 4.5, BLUE)
    c.fill(polyline([(12, 2), (12, 5.5)], 1.8), BLUE)


def tool_lower(c):
    ground(c, [(2, 21), (2, 10), (7, 10), (10, 16), (14, 16), (17, 10), (22, 10), (22, 21)])
    c.fill(polyline([(12, 1.5), (12, 8.5)], 2.0), RED)
    arrow_head(c, (12, 13.5), (0, 1), 5.0, RED)


def tool_raise(c):
    ground(c, [(2, 21), (2, 16), (7, 16), (10, 10), (14, 10), (17, 16), (22, 16), (22, 21)])
    c.fill(polyline([(12, 8.5), (12, 4.5)], 2.0), GREEN)
    arrow_head(c, (12, 0.8), (0, -1), 5.0, GREEN)


def tool_blur(c):
    def soft(x, y):
        t = math.hypot(x - 12, y - 12) / 10.0
        return BLUE[:3] + (max(0.0, 1.0 - t * t) ** 1.5,)
    c.fill(circle(12, 12, 10.5), soft)


def tool_sharpen(c):
    c.shape([(2, 21), (6, 8), (9, 15), (12, 3), (15, 15), (18, 8), (22, 21)], LIGHT_BLUE, INK, 1.1)


def tool_noise(c):
    seed = 20240611
    placed = []
    while len(placed) < 26:
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = 3 + (seed >> 8) % 1800 / 100.0
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        y = 3 + (seed >> 8) % 1800 / 100.0
        if all(math.hypot(x - px, y - py) > 2.9 for px, py in placed):
            placed.append((x, y))
    for i, (x, y) in enumerate(placed):
        c.fill(circle(x, y, 1.25 if i % 3 else 1.6), INK)


def tool_smudge(c):
    def fading(x, y):
        t = max(0.0, min(1.0, (x - 3.0) / 15.0))
        return BLUE[:3] + (0.15 + 0.85 * t,)
    c.fill(polyline([(3.5, 19), (8, 15), (12, 14), (16, 9.5), (18.5, 6)], 4.6), fading)
    c.fill(circle(18.5, 6, 2.9), BLUE)


def brush_square(c):
    c.fill(rect(6, 6, 18, 18), INK)


def brush_round(c):
    c.fill(circle(12, 12, 6.6), INK)


def brush_size(radius):
    def draw(c):
        c.fill(circle(12, 12, radius), INK)
    return draw


ICONS = {
    "file_new": file_new,
    "file_open": file_open,
    "file_save": file_save,
    "edit_undo": edit_undo,
    "edit_redo": edit_redo,
    "tool_pan": tool_pan,
    "tool_zoom": tool_zoom,
    "select_rectangle": select_rectangle,
    "select_ellipse": select_ellipse,
    "select_column": select_column,
    "select_row": select_row,
    "select_freehand": select_freehand,
    "select_polygon": select_polygon,
    "select_magic_wand": select_magic_wand,
    "select_move": select_move,
    "tool_custom_paint": tool_custom_paint,
    "tool_custom_clone": tool_custom_clone,
    "tool_flood_fill": tool_flood_fill,
    "tool_gradient": tool_gradient,
    "tool_paint_line": tool_paint_line,
    "tool_tesselate": tool_tesselate,
    "recompute_lighting": recompute_lighting,
    "app_about": app_about,
    "tool_paint": tool_paint,
    "tool_lower": tool_lower,
    "tool_raise": tool_raise,
    "tool_blur": tool_blur,
    "tool_sharpen": tool_sharpen,
    "tool_noise": tool_noise,
    "tool_smudge": tool_smudge,
    "brush_square": brush_square,
    "brush_round": brush_round,
    # dots growing with the brush size the button sets (5 .. 51 samples)
    "brush_size_5": brush_size(1.6),
    "brush_size_11": brush_size(3.0),
    "brush_size_21": brush_size(4.6),
    "brush_size_31": brush_size(6.2),
    "brush_size_41": brush_size(7.9),
    "brush_size_51": brush_size(9.8),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "icons")
    os.makedirs(out_dir, exist_ok=True)
    for name, draw in ICONS.items():
        canvas = Canvas()
        draw(canvas)
        with open(os.path.join(out_dir, name + ".png"), "wb") as f:
            f.write(canvas.png())
    print("wrote %d icons to %s" % (len(ICONS), os.path.normpath(out_dir)))


if __name__ == "__main__":
    main()
