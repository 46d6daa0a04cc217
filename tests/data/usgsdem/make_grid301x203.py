#!/usr/bin/env python3
"""Writes grid301x203.asc, the source of grid301x203.dem: 301 x 203 posts at 1/1350 degree (a
spacing that the DEM's A record can only store rounded), first text row north, height
(7 x + 13 r) % 1000 - 100 at column x and row r counted from the south."""
w, h = 301, 203
with open("grid301x203.asc", "w") as f:
    f.write("ncols %d\nnrows %d\nxllcorner 10.0\nyllcorner 40.0\ncellsize %.15f\n" % (w, h, 1 / 1350))
    for y in range(h):
        f.write(" ".join(str((x * 7 + (h - 1 - y) * 13) % 1000 - 100) for x in range(w)) + "\n")
