# Hand-made files of the formats no public tool writes, each a small grid with known heights.
# Run from this folder: python3 make_fixtures.py
import struct

W, H = 4, 3
# heights[y][x], row 0 south
heights = [[x * 10 + y * 100 - 50 for x in range(W)] for y in range(H)]

def mdr(data_type, coding):
    h = bytearray(1024)
    h[0:4] = b"FRRW"
    struct.pack_into("<I", h, 4, 1024)
    struct.pack_into("<4d", h, 264, 10.0, 12.0, 41.5, 40.0)
    struct.pack_into("<2d", h, 296, -50.0, 280.0)
    h[333], h[335] = data_type, coding
    struct.pack_into("<2i", h, 360, W, H)
    struct.pack_into("<2f", h, 368, -50.0, 330.0)
    body = bytearray()
    for row in heights:
        for v in row:
            if data_type == 0:
                body += struct.pack("<f", v)
            elif coding:  # deltas of 1 x scale 330 ... kept small: every sample adds 1 step
                body += struct.pack("<H", 1)
            else:
                body += struct.pack("<H", round((v + 50) / 330 * 65535))
    return bytes(h + body)

open("float.mdr", "wb").write(mdr(0, 0))
open("delta16.mdr", "wb").write(mdr(1, 1))

# Muse DTED: 1024-byte header, int16 rows from the south.
h = bytearray(1024)
struct.pack_into("<2d", h, 40, 0.5, 0.5)
struct.pack_into("<d", h, 74, 10.0)
struct.pack_into("<d", h, 90, 40.0)
struct.pack_into("<2i", h, 184, W, H)
open("grid.dte", "wb").write(bytes(h) + b"".join(struct.pack("<h", v) for row in heights for v in row))

# STM: a header line and int16 rows from the south (a file of 38 bytes).
open("grid.stm", "wb").write(b"STM 4 3 \x04\x03\x02\x01\n" + b"".join(struct.pack("<h", v) for row in heights for v in row))

# MAT Level 4, double precision, column by column.
mat = struct.pack("<5i", 0, H, W, 0, 2) + b"Z\0"
mat += b"".join(struct.pack("<d", heights[y][x]) for x in range(W) for y in range(H))
open("double.mat", "wb").write(mat)

# Vistapro, version 1, 4 x 3, uncompressed (north row first, big-endian) and compressed.
def vista(compressed):
    h = bytearray(2048)
    h[0:14] = b"Vista DEM File"
    struct.pack_into("<i", h, 128, 1 if compressed else 0)
    struct.pack_into(">3i", h, 132, 1, W, H)
    body = bytearray()
    for row in reversed(heights):
        if not compressed:
            body += b"".join(struct.pack(">h", v) for v in row)
            continue
        # first value, then deltas of +10 (each a signed byte), as one literal run
        values = [v & 0xFFFF for v in row]
        raw = struct.pack(">H", values[0]) + bytes([10] * (W - 1))
        rle = bytes([len(raw) - 1]) + raw
        body += struct.pack(">H", len(rle)) + rle
    return bytes(h + body)

open("grid.vistapro.dem", "wb").write(vista(False))
open("compressed.vistapro.dem", "wb").write(vista(True))

# 16-bit POV Targa with a 5-byte image identification, origin at the bottom left.
tga = bytearray(18)
tga[0], tga[2], tga[16], tga[17] = 5, 2, 24, 0
struct.pack_into("<2H", tga, 12, W, H)
tga += b"hello"
for row in heights:
    for v in row:
        u = v + 50
        tga += bytes([0, u & 0xFF, u >> 8])
open("id-bottom-left.tga", "wb").write(bytes(tga))

# Definition files and a BIL header.
open("two-blocks.srf", "w").write("FracParms\nSeed 7\nFracParmsEnd\nnoise between\nFracParms\nSeed 99\nType 2\nFracParmsEnd\n")
open("soft.brs", "w").write('// a brush\nBrush\nValue 2.5\nxsize 7\nysize 9\nbias 0.25\nType 8192\nAutoRotate 1\n'
                            'MaskExpr "1-r*r"\nFileName "a ""quoted"" name.png"\nInvertImage 1\nBrushEnd\n')
open("ambient.lgt", "w").write("LightParms\nAmbient 0.3\nSeaLevel 12.5\nLightParmsEnd\n")
open("big-endian.hdr", "w").write("BYTEORDER M\r\nNROWS 3\r\nNCOLS 4\r\nNBITS 16\r\nPIXELTYPE SIGNEDINT\r\n"
                                  "ULXMAP 10.25\r\nULYMAP 41.25\r\nXDIM 0.5\r\nYDIM 0.5\r\n")
open("big-endian.bin", "wb").write(b"".join(struct.pack(">h", v) for row in reversed(heights) for v in row))

# The seed of the BIL fuzz target: a header, a zero byte, then its samples.
open("header-and-samples.bilfuzz", "wb").write(open("big-endian.hdr", "rb").read() + b"\0" + open("big-endian.bin", "rb").read())
