// A PNG's image data decoded as one stream on two sides at once: a thread walks the IDAT chunks
// and inflates them into a small ring of bands, while the calling thread unfilters the bands in
// order (on the row workers, a row behind the row above) and hands them over. This is the decode
// of the non-interlaced files that libpng would otherwise read row by row on one core: one deflate
// stream over all the chunks, any mix of the five filters.
//
// The rows come out byte for byte as libpng gives them. A file that is not plainly whole - a
// chunk's CRC, the stream's header, its end, its Adler-32, a filter byte, too few or too many
// bytes - stops the decode where it is found, and the caller lets libpng finish the read from
// there, so that a damaged file ends exactly as libpng ends it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/png_image.h"

namespace core {

// ReadPngStream hands the rows over through bands.rows in order, on the calling thread, with
// bands.progress (share of the rows handed over) and bands.release as ReadPngRows documents them.
// true when the read is over, with `code` 0 (all rows handed over, the file whole), -1 (cancelled
// through progress) or the non-zero code bands.rows returned; false when the decode stopped on a
// doubt or a fault, `handed` then being the rows already handed over (0: nothing was, and no
// callback was called). `rowBytes` is the bytes of a row as stored and `bpp` the filters' bytes
// per pixel.
bool ReadPngStream(const uint8_t* data, uint64_t size, uint32_t height, size_t rowBytes, size_t bpp,
                   const PngRowBands& bands, int& code, uint32_t& handed);

// Unfilters bytes [from, to) of one row of n bytes (its filter byte not included): `row` as
// filtered, `prior` the unfiltered row above (zeros above the first row), `out` the unfiltered row,
// of which bytes before `from` are already done; `out` may be `row` itself. false for a filter
// type other than 0..4.
bool UnfilterPngRow(uint8_t type, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t from, size_t to,
                    size_t bpp);

}  // namespace core
