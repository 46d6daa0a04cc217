#!/usr/bin/env python3
"""Writes the crafted files of this folder: small files whose size fields ask for far more memory
than their bytes can fill. Run from this folder: python3 make_hostile.py [--hfz-bomb PATH]."""
import gzip
import os
import struct
import sys
import zlib


def chunk(kind, data, claimed=None):
    length = len(data) if claimed is None else claimed
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", length) + kind + data + struct.pack(">I", crc)


def png_with(kind, claimed, total):
    sig = b"\x89PNG\r\n\x1a\n"
    ihdr = chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0))
    head = sig + ihdr + struct.pack(">I", claimed) + kind
    # The chunk's data: a keyword and then as many bytes as make the file `total` bytes long.
    body = b"Comment\0" + (b"\0" if kind == b"zTXt" else b"")
    body += bytes(total - len(head) - len(body))
    return head + body


def bmp_header(width, height, bpp, compression, palette_entries, data_size):
    offset = 14 + 40 + 4 * palette_entries
    file_size = offset + data_size
    return (b"BM" + struct.pack("<IHHI", file_size, 0, 0, offset) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, data_size, 2835, 2835,
                        palette_entries, 0))


def uncompressed_bmp():
    # 65535 x 4096 at 24 bits needs 805 MB of rows; the file is 1 KB.
    header = bmp_header(65535, 4096, 24, 0, 0, 1024 - 54)
    return header + bytes(1024 - len(header))


def rle8_bmp():
    # 8,716,308 x 14 pixels of RLE8: every row ends at once, then the end of the bitmap.
    palette = b"".join(struct.pack("<BBBB", i, i, i, 0) for i in range(256))
    data = b"\x00\x00" * 14 + b"\x00\x01"
    return bmp_header(8716308, 14, 8, 1, 256, len(data)) + palette + data


def hfz_bomb(path):
    # A gzip file of about 4.3 MB claiming 65535 x 65535 samples: enough bytes that the tiles
    # could inflate to the whole map, so only a memory check refuses it before the tiles.
    header = b"HF2\0" + struct.pack("<HIIHffI", 0, 65535, 65535, 256, 0.01, 1.0, 0)
    with open(path, "wb") as f:
        f.write(gzip.compress(header + os.urandom(4_300_000), compresslevel=1))


def main():
    files = {
        "text-huge.png": png_with(b"tEXt", 1330577445, 203),
        "ztxt-huge.png": png_with(b"zTXt", 2**31 - 1, 143),
        "uncompressed-65535x4096.bmp": uncompressed_bmp(),
        "rle8-8716308x14.bmp": rle8_bmp(),
    }
    for name, data in files.items():
        with open(name, "wb") as f:
            f.write(data)
    if len(sys.argv) == 3 and sys.argv[1] == "--hfz-bomb":
        hfz_bomb(sys.argv[2])


if __name__ == "__main__":
    main()
