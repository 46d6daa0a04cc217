# The raw sources of the filter fixtures, top row first, 16-bit samples big-endian: smooth slopes
# with a little noise, running through 0 and the top of the range so the filters' sums wrap.
# Beside them smooth sources without the noise (16-bit samples with a low byte of 0), which
# deflate to a few kilobytes: the fuzzers' seeds.
import math, random

random.seed(35)
SHAPES = {  # name: (width, height, channels, bytes per sample)
    "grey8": (67, 251, 1, 1), "grey16": (67, 127, 1, 2), "rgb8": (67, 83, 3, 1),
    "rgba8": (67, 63, 4, 1), "rgb16": (67, 43, 3, 2), "rgba16": (67, 33, 4, 2),
}
SMOOTH = {"smooth16": (67, 127, 1, 2), "smooth8a": (67, 63, 4, 1)}


def source(w, h, c, b, noisy):
    top = 255 if b == 1 else 65535
    out = bytearray()
    for y in range(h):
        for x in range(w):
            for k in range(c):
                v = (math.sin(x * 0.07 + k) * 0.5 + math.cos(y * 0.05 - k) * 0.5) * 0.55 + 0.5
                if noisy:
                    q = max(0, min(top, int(v * top) + random.randint(-top // 40, top // 40)))
                else:
                    q = max(0, min(255, int(v * 255))) * (1 if b == 1 else 256)
                out += q.to_bytes(b, "big")
    return out


for name, shape in list(SHAPES.items()) + list(SMOOTH.items()):
    open(name + ".raw", "wb").write(source(*shape, name in SHAPES))

# The same sources as netpbm files for pnmtopng: the colour (or grey) samples, and the alpha apart.
for name, (w, h, c, b) in list(SHAPES.items()) + [("smooth16", SMOOTH["smooth16"])]:
    raw = open(name + ".raw", "rb").read()
    top = 255 if b == 1 else 65535
    colour = 3 if c >= 3 else 1
    px = c * b
    main = b"".join(raw[i * px:i * px + colour * b] for i in range(w * h))
    magic = b"P6" if colour == 3 else b"P5"
    open(name + (".ppm" if colour == 3 else ".pgm"), "wb").write(b"%s %d %d %d\n" % (magic, w, h, top) + main)
    if c in (2, 4):
        alpha = b"".join(raw[i * px + colour * b:(i + 1) * px] for i in range(w * h))
        open(name + "_alpha.pgm", "wb").write(b"P5 %d %d %d\n" % (w, h, top) + alpha)
