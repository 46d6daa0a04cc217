# Writes the broken files of this folder, each from a good file with one fault, named after it.
import gzip, struct

good = open("gdal-tiles16.hf2", "rb").read()
ext_len = struct.unpack_from("<I", good, 24)[0]
first_tile = 28 + ext_len

def patch(data, offset, fmt, value):
    b = bytearray(data)
    struct.pack_into(fmt, b, offset, value)
    return bytes(b)

broken = {
    "truncated-header.hf2": good[:20],
    "bad-magic.hf2": b"HF3" + good[3:],
    "short-ext-header.hf2": good[:28 + 30],
    "short-data.hf2": good[:-1],
    "no-tiles.hf2": good[:first_tile],
    "zero-width.hf2": patch(good, 6, "<I", 0),
    "huge-width.hf2": patch(good, 6, "<I", 150000),
    "negative-height.hf2": patch(good, 10, "<i", -1),
    "huge-dimensions.hf2": patch(patch(good, 6, "<I", 149999), 10, "<I", 149999),
    "zero-tile-size.hf2": patch(good, 14, "<H", 0),
    "tile-size-one.hf2": patch(good, 14, "<H", 1),
    "ext-length-past-end.hf2": patch(good, 24, "<I", 0xFFFFFFFF),
    "ext-leftover-bytes.hf2": patch(good, 24, "<I", ext_len + 1),
    "block-length-past-ext.hf2": patch(good, 28 + 20, "<I", ext_len - 24 + 1),
    "bad-depth.hf2": patch(good, first_tile + 8, "<B", 3),
    "nan-tile-scale.hf2": patch(good, first_tile, "<f", float("nan")),
    "inf-tile-offset.hf2": patch(good, first_tile + 4, "<f", float("inf")),
}
for name, data in broken.items():
    open(name, "wb").write(data)

hfz = open("gdal-tiles8.hfz", "rb").read()
open("truncated-gzip.hfz", "wb").write(hfz[:-20])
with gzip.GzipFile("short-data.hfz", "wb", mtime=0) as f:
    f.write(gzip.decompress(hfz)[:-1])
