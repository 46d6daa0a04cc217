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


# ---- definition files whose reading could cost far more than their bytes ----------------------

def expensive_brush():
    # One 1025 x 1025 expression brush whose two expressions each sum some 180 noise sums of 30
    # octaves: building its mask evaluates about 10,000 noise octaves in each of its million cells.
    terms, k = "fbm(x,y,0,30)", 1
    while len(terms) < 2960:
        terms += "+fbm(x*%d,y,%d,30)" % (k % 9 + 1, k)
        k += 1
    block = ("Brush\nValue 1.00000\nxsize 1025\nysize 1025\nbias 0.50000\nType %d\n"
             "MaskExpr \"%s\"\nDataExpr \"%s\"\nBrushEnd\n") % (0x10000 | 0x3000, terms, terms)
    return block.encode()


def many_brushes():
    # 3000 brushes of the largest size, each one replacing the one before.
    return b"".join(b"Brush\nxsize 1025\nysize 1025\nType %d\nBrushEnd\n" % (0x3000 + (k & 1)) for k in range(3000))


def many_lighting_blocks():
    # 20,000 small lighting blocks, each with a noise seed of its own.
    return b"".join(b"LightParms\nFracParms Seed %d FracParmsEnd\nLightParmsEnd\n" % (1000 + k) for k in range(20000))


# ---- pictures that declare far more than their bytes hold ----------------------------------------

def gif_small_frame_huge_screen():
    # A 20000 x 20000 screen holding one 1 x 1 frame: 35 bytes.
    head = b"GIF89a" + struct.pack("<HHBBB", 20000, 20000, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
    frame = b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0)
    # LZW with a 2-bit minimum code size: clear (4), index 1, end (5) in 3-bit codes.
    lzw = b"\x02\x02\x4c\x01\x00"
    return head + frame + lzw + b"\x3b"


def jpeg_cut_short():
    # A baseline grey JPEG declaring 12000 x 12000 whose scan ends after 66 bytes (no EOI): 204 bytes.
    soi = b"\xff\xd8"
    dqt = b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + bytes([1] * 64)
    sof = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, 12000, 12000, 1) + b"\x01\x11\x00"
    # One-code tables: DC category 0 and AC end-of-block, each the one-bit code 0.
    dht_dc = b"\xff\xc4" + struct.pack(">H", 20) + b"\x00" + bytes([1] + [0] * 15) + b"\x00"
    dht_ac = b"\xff\xc4" + struct.pack(">H", 20) + b"\x10" + bytes([1] + [0] * 15) + b"\x00"
    sos = b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00" + b"\x00\x3f\x00"
    head = soi + dqt + sof + dht_dc + dht_ac + sos
    return head + bytes(204 - len(head))


def rle8_huge():
    # A 40000 x 40000 RLE8 BMP of two palette entries: 480 runs of 255 pixels, then the end: 1 KB.
    palette = b"\0\0\0\0\xff\xff\xff\0"
    data = b"\xff\x01" * 480 + b"\x00\x01"
    header = bmp_header(40000, 40000, 8, 1, 2, len(data))
    body = header + palette + data
    return body + bytes(1024 - len(body))


def main():
    files = {
        "text-huge.png": png_with(b"tEXt", 1330577445, 203),
        "ztxt-huge.png": png_with(b"zTXt", 2**31 - 1, 143),
        "uncompressed-65535x4096.bmp": uncompressed_bmp(),
        "rle8-8716308x14.bmp": rle8_bmp(),
        "expensive-expressions.brs": expensive_brush(),
        "brushes-3000.brs": many_brushes(),
        "lighting-20000-blocks.lgt": many_lighting_blocks(),
        "screen-20000x20000.gif": gif_small_frame_huge_screen(),
        "truncated-12000x12000.jpg": jpeg_cut_short(),
        "rle8-40000x40000.bmp": rle8_huge(),
    }
    for name, data in files.items():
        with open(name, "wb") as f:
            f.write(data)
    if len(sys.argv) == 3 and sys.argv[1] == "--hfz-bomb":
        hfz_bomb(sys.argv[2])


if __name__ == "__main__":
    main()
