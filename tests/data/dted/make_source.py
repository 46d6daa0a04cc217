# A one-degree cell of 121 x 121 posts (30 arc-seconds, DTED level 0) at 10E 40N, each post a
# different height, some below sea level: source.asc, first text row north.
n = 121
step = 1.0 / 120
with open("source.asc", "w") as f:
    f.write(f"ncols {n}\nnrows {n}\nxllcorner {10 - step / 2!r}\nyllcorner {40 - step / 2!r}\n")
    f.write(f"cellsize {step!r}\nNODATA_value -32767\n")
    for row in range(n):
        y = n - 1 - row  # posts from the south
        f.write(" ".join(str((x * 37 + y * 11) % 900 - 300) for x in range(n)) + "\n")
