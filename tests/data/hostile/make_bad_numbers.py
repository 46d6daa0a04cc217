#!/usr/bin/env python3
"""Writes the crafted files of this folder whose header numbers are not numbers: each is a fixture
of a sibling folder with one field changed, one file per class of fault, named after it. Every
reader refuses them with a message naming the field. Run from this folder: python3 make_bad_numbers.py."""
import struct


def load(rel):
    with open("../" + rel, "rb") as f:
        return bytearray(f.read())


def put(data, offset, raw):
    data[offset:offset + len(raw)] = raw
    return data


def le_double(v):
    return struct.pack("<d", v)


def le_float(v):
    return struct.pack("<f", v)


def tagged(data, tag, skip, raw):
    """Writes `raw` `skip` bytes after the first occurrence of the chunk tag."""
    return put(data, data.index(tag) + skip, raw)


def mat_data(data):
    return 20 + struct.unpack("<i", data[16:20])[0]


def files():
    nan, inf = float("nan"), float("inf")
    mdr, muse, bt = "handmade/float.mdr", "handmade/grid.dte", "bt/grid.bt"
    ter, mat, dem, dted = "terragen/grid.ter", "handmade/double.mat", "usgsdem/grid.dem", "dted/cell.dt1"
    return {
        # MDR: edges at 264.., minimum 296, maximum 304.
        "nan-left-edge.mdr": put(load(mdr), 264, le_double(nan)),
        "inf-top-edge.mdr": put(load(mdr), 280, le_double(-inf)),
        "nan-minimum.mdr": put(load(mdr), 296, le_double(nan)),
        "minimum-above-maximum.mdr": put(put(load(mdr), 296, le_double(5.0)), 304, le_double(-5.0)),
        "nan-sample.mdr": put(load(mdr), 1024 + 4, le_float(nan)),
        # Muse DTED: H Res 40, Left 74, Min 168, Max 176.
        "nan-h-res.dte": put(load(muse), 40, le_double(nan)),
        "inf-left.dte": put(load(muse), 74, le_double(inf)),
        "minimum-above-maximum.dte": put(put(load(muse), 168, le_double(100.0)), 176, le_double(-100.0)),
        # BT: left 28, top 52, vertical scale 62 (a NaN scale is the unset scale 1; infinite is not).
        "nan-left-edge.bt": put(load(bt), 28, le_double(nan)),
        "inf-top-edge.bt": put(load(bt), 52, le_double(inf)),
        "inf-vertical-scale.bt": put(load(bt), 62, le_float(inf)),
        "nan-sample.bt": put(load(bt), 256 + 8, le_float(nan)),
        # Terragen: the three SCAL floats, the sample data after ALTW.
        "nan-z-scale.ter": tagged(load(ter), b"SCAL", 12, le_float(nan)),
        "inf-x-scale.ter": tagged(load(ter), b"SCAL", 4, le_float(inf)),
        # MAT: double samples from offset 20 + the name length.
        "nan-sample.mat": put(load(mat), mat_data(load(mat)) + 8, le_double(nan)),
        "overflowing-sample.mat": put(load(mat), mat_data(load(mat)) + 16, le_double(1e300)),
        # USGS DEM: the z resolution of the A record, the first profile's datum.
        "letters-in-z-resolution.dem": put(load(dem), 840, b"abcdefghijkl"),
        "letters-in-datum.dem": put(load(dem), 1024 + 72, b"    not a number here   "),
        # DTED: the origin longitude (UHL bytes 4..11) with letters in place of digits.
        "letters-in-origin.dt1": put(load(dted), 4, b"0A0B000E"),
        "minutes-past-59.dt1": put(load(dted), 12, b"0456100N"),
    }


def main():
    for name, data in files().items():
        with open(name, "wb") as f:
            f.write(bytes(data))


if __name__ == "__main__":
    main()
