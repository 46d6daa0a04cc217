# Writes the raw sources of the image fixtures: a 7 x 5 picture, top row first.
import struct
w, h = 7, 5
open('grey.gray', 'wb').write(bytes(((x * 37 + y * 11) % 256) for y in range(h) for x in range(w)))
open('grey16.gray', 'wb').write(b''.join(struct.pack('>H', (x * 9001 + y * 3011) % 65536)
                                         for y in range(h) for x in range(w)))
open('colour.rgb', 'wb').write(bytes(v for y in range(h) for x in range(w)
                                     for v in ((x * 40) % 256, (y * 60) % 256, ((x + y) * 25) % 256)))
open('colour.rgba', 'wb').write(bytes(v for y in range(h) for x in range(w)
                                      for v in ((x * 40) % 256, (y * 60) % 256, ((x + y) * 25) % 256,
                                                255 if (x + y) % 3 else 128)))
