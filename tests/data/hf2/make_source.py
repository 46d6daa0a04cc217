# Writes source.asc, the ESRI ASCII grid every GDAL fixture here is made from: 37 x 23 samples
# with gentle slopes, steps that need 2-byte deltas (> 1.27) and 4-byte deltas (> 327.67) at
# a precision of 0.01 and one flat stretch. All heights are positive (see README).
W, H = 37, 23
rows = []
for r in range(H):  # first text row is the north edge
    y = H - 1 - r
    row = []
    for x in range(W):
        v = 0.37 * x - 0.21 * y + 0.013 * x * y
        if y == 5 and x >= 20:
            v += 2.5 if x % 2 else 0.0   # 2-byte deltas
        if y == 11 and x % 3 == 0:
            v += 500.0                    # 4-byte deltas
        if y >= 18 and x < 9:
            v = 42.0                      # a flat corner
        row.append("%.4f" % (v + 10.0))
    rows.append(" ".join(row))
with open("source.asc", "w") as f:
    f.write("ncols %d\nnrows %d\nxllcorner 10\nyllcorner 20\ncellsize 0.5\n" % (W, H))
    f.write("\n".join(rows) + "\n")
