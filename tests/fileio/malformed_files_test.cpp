// Broken files, one fault each, read through the document's road: every one is refused and the
// document (its surface, texture, title and undo list) stays as it was.
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "shell/ferrow_doc.h"
#include "shell/recent_files.h"
#include "core/undo.h"
#include "fileio/byte_order.h"
#include "format_test_support.h"
#include "platform/read_guard.h"

namespace {

using namespace FileOperations;
using Bytes_t = std::vector<uint8_t>;

// One row of the table. `make` builds the bytes when the case runs, not when the table is filled,
// and it may use the fixture, so a row must not outlive its test.
struct Broken {
  std::string name;  // the file's name: its fault and its format's extension
  std::string handler;
  std::function<Bytes_t()> make;
  std::vector<platform::DialogAnswer> answers = {};  // the reader's dialogs
};

// Rewrites the CRC of the PNG chunk at `offset` (its length field) after an edit.
void FixChunkCrc(Bytes_t& f, size_t offset) {
  // The length is read from the file itself, so it must still be right after the edit.
  const uint32_t length = GetBE32(&f[offset]);
  // A PNG chunk's CRC covers its four type bytes and its data but not its length. For the header
  // chunk at 8, with 13 bytes of data, that is 17 bytes from 12 on, and the CRC is stored at 8 + 8
  // + 13 = 29.
  const uint32_t crc = uint32_t(crc32(0, &f[offset + 4], uInt(length + 4)));
  const size_t at = offset + 8 + length;
  f[at] = uint8_t(crc >> 24), f[at + 1] = uint8_t(crc >> 16), f[at + 2] = uint8_t(crc >> 8), f[at + 3] = uint8_t(crc);
}

// Takes a copy, so the caller's bytes stay whole. `size` must not exceed the length: `resize`
// would then append zeros instead of cutting.
Bytes_t Cut(Bytes_t f, size_t size) {
  f.resize(size);
  return f;
}

// The helpers load a sound fixture and damage one thing in it; `Cases` gathers the results into
// one table, which the first test runs against a single document.
class MalformedFiles : public FormatTest {
 protected:
  Bytes_t Png() { return Bytes(Data("png/grey8.png")); }
  // Width sits at bytes 16 to 19 and height at 20 to 23, high byte first: 149999 is 0x000249EF and
  // goes in as 00 02 49 EF.
  Bytes_t PngSized(uint32_t w, uint32_t h) {
    Bytes_t f = Png();
    for (int k = 0; k < 4; ++k) {
      f[16 + k] = uint8_t(w >> (24 - 8 * k));
      f[20 + k] = uint8_t(h >> (24 - 8 * k));
    }
    // The header chunk follows the 8-byte signature. With a stale CRC the reader could refuse the
    // checksum, and the size would go untested.
    FixChunkCrc(f, 8);
    return f;
  }
  Bytes_t Bmp() { return Bytes(Data("bmp/grey8.bmp")); }
  // Offsets used with this are 10 (start of the pixel data), 18 (width), 22 (height) and 30
  // (compression), all little-endian 32-bit fields of the BMP header.
  Bytes_t BmpWith(size_t offset, uint32_t value) {
    Bytes_t f = Bmp();
    PutLE32(&f[offset], value);
    return f;
  }
  Bytes_t Pcx() { return Bytes(Data("pcx/palette8.pcx")); }
  // PCX header fields are 16-bit: 4 is the left edge, 8 and 10 the right and bottom edges, 66 the
  // bytes per line.
  Bytes_t PcxWith(size_t offset, uint16_t value) {
    Bytes_t f = Pcx();
    PutLE16(&f[offset], value);
    return f;
  }
  // A 4 x 2 one-plane PCX whose lines are given encoded.
  static Bytes_t SmallPcx(Bytes_t lines) {
    Bytes_t f(128, 0);
    // The edges are inclusive: right edge 3 and bottom edge 1 with zero left and top give 4 x 2.
    // Byte 65 is the plane count and 66 the bytes per line; the rest of the 128 bytes stays zero.
    f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 8, f[8] = 3, f[10] = 1, f[65] = 1, f[66] = 4;
    f.insert(f.end(), lines.begin(), lines.end());
    return f;
  }

  // Builds the whole table: edited PNG, BMP and PCX files first, then the stored HF2, HFZ and
  // hostile files, then the height formats of `AddHeightFormats`.
  std::vector<Broken> Cases() {
    // These lambdas run after `Cases` has returned, so they may use the fixture through `this` but
    // no local of this function. In the PCX run cases a byte of 0xC0 or more carries a count in
    // its low six bits: 0xC6, 1, 0xC2, 2 is six ones and two twos, the right total of 8 for 4 x 2,
    // so the crossing of the line end is the one fault. In 0xC4, 1, 0xC4 the first line is
    // complete and the second run lacks its value.
    std::vector<Broken> c = {
        {"truncated-header.png", "PNG Surface", [&] { return Cut(Png(), 20); }},
        {"short-data.png", "PNG Surface", [&] { return Cut(Png(), Png().size() - 1); }},
        {"cut-in-image-data.png", "PNG Surface", [&] { return Cut(Png(), 60); }},
        {"huge-dimensions.png", "PNG Surface", [&] { return PngSized(149999, 149999); }},
        {"too-wide.png", "PNG Surface", [&] { return PngSized(150000, 5); }},
        {"zero-width.png", "PNG Surface", [&] { return PngSized(0, 5); }},
        {"bad-signature.png", "PNG Surface", [&] { Bytes_t f = Png(); f[1] = 'Q'; return f; }},
        {"truncated-header-texture.png", "PNG Texture", [&] { return Cut(Png(), 20); }},
        {"short-data-texture.png", "PNG Texture", [&] { return Cut(Png(), Png().size() - 1); }},
        {"huge-dimensions-texture.png", "PNG Texture", [&] { return PngSized(149999, 149999); }},
        {"huge-dimensions-grey.png", "Grayscale Image Surface", [&] { return PngSized(149999, 149999); }},
        {"truncated-header.bmp", "8-bit BMP Surface (8-bit)", [&] { return Cut(Bmp(), 30); }},
        {"short-data.bmp", "8-bit BMP Surface (8-bit)", [&] { return Cut(Bmp(), Bmp().size() - 1); }},
        {"huge-dimensions.bmp", "8-bit BMP Surface (8-bit)", [&] { Bytes_t f = BmpWith(18, 100000); PutLE32(&f[22], 100000); return f; }},
        {"negative-height.bmp", "8-bit BMP Surface (8-bit)", [&] { return BmpWith(22, uint32_t(-5)); }},
        {"data-offset-past-end.bmp", "8-bit BMP Surface (8-bit)", [&] { return BmpWith(10, 0xFFFFFFF0u); }},
        {"compressed.bmp", "8-bit BMP Surface (8-bit)", [&] { return BmpWith(30, 1); }},
        {"not-a-bmp.bmp", "8-bit BMP Surface (8-bit)", [&] { Bytes_t f = Bmp(); f[0] = 'X'; return f; }},
        {"truncated-picture.bmp", "Grayscale Image Surface", [&] { return Cut(Bytes(Data("bmp/rgb24.bmp")), 80); }},
        {"truncated-picture-texture.bmp", "Color Image Texture", [&] { return Cut(Bytes(Data("bmp/rgb24.bmp")), 80); }},
        {"huge-picture.bmp", "BMP Texture", [&] { Bytes_t f = Bytes(Data("bmp/rgb24.bmp")); PutLE32(&f[18], 60000); PutLE32(&f[22], 60000); return f; }},
        {"truncated-header.pcx", "PCX Texture", [&] { return Cut(Pcx(), 100); }},
        {"short-data.pcx", "PCX Texture", [&] { return Cut(Pcx(), 140); }},
        {"short-palette.pcx", "PCX Texture", [&] { return Cut(Pcx(), Pcx().size() - 1); }},
        {"huge-dimensions.pcx", "PCX Texture", [&] { Bytes_t f = PcxWith(8, 65535); PutLE16(&f[10], 65535); PutLE16(&f[66], 65535); return f; }},
        {"negative-width.pcx", "PCX Texture", [&] { return PcxWith(4, 10); }},
        {"line-shorter-than-width.pcx", "PCX Texture", [&] { return PcxWith(66, 3); }},
        {"zero-planes.pcx", "PCX Texture", [&] { Bytes_t f = Pcx(); f[65] = 0; return f; }},
        {"run-crossing-line-end.pcx", "PCX Texture", [] { return SmallPcx({0xC6, 1, 0xC2, 2}); }},
        {"run-without-value.pcx", "PCX Texture", [] { return SmallPcx({0xC4, 1, 0xC4}); }},
    };
    // The HF2 and HFZ files broken by make_broken.py in tests/data/hf2.
    for (const char* name : {"truncated-header.hf2", "bad-magic.hf2", "short-ext-header.hf2", "ext-length-past-end.hf2",
                             "ext-leftover-bytes.hf2", "block-length-past-ext.hf2", "zero-width.hf2", "huge-width.hf2",
                             "negative-height.hf2", "huge-dimensions.hf2", "zero-tile-size.hf2", "tile-size-one.hf2",
                             "no-tiles.hf2", "short-data.hf2", "bad-depth.hf2", "nan-tile-scale.hf2",
                             "inf-tile-offset.hf2"})
      c.push_back({name, "HF2 Surface", [name, this] { return Bytes(Data(std::string("hf2/") + name)); }});
    // `name` is captured by value: the loop variable is gone when `make` runs, but the literal it
    // points to remains.
    for (const char* name : {"short-data.hfz", "truncated-gzip.hfz"})
      c.push_back({name, "HFZ Surface", [name, this] { return Bytes(Data(std::string("hf2/") + name)); }});
    // The files of tests/data/hostile (make_hostile.py): a few hundred bytes whose size fields ask
    // for gigabytes, through every handler that reads them.
    const std::pair<const char*, std::vector<const char*>> hostile[] = {
        {"text-huge.png", {"PNG Surface", "PNG Texture", "Grayscale Image Surface", "Color Image Texture"}},
        {"ztxt-huge.png", {"PNG Surface", "PNG Texture", "Grayscale Image Surface", "Color Image Texture"}},
        {"uncompressed-65535x4096.bmp",
         {"Grayscale Image Surface", "Color Image Texture", "BMP Texture", "8-bit BMP Surface (8-bit)"}},
        {"rle8-8716308x14.bmp",
         {"Grayscale Image Surface", "Color Image Texture", "BMP Texture", "8-bit BMP Surface (8-bit)"}},
        {"rle8-40000x40000.bmp",
         {"Grayscale Image Surface", "Color Image Texture", "BMP Texture", "8-bit BMP Surface (8-bit)"}},
        {"screen-20000x20000.gif", {"Grayscale Image Surface", "Color Image Texture", "BMP Texture"}},
        {"truncated-12000x12000.jpg", {"Grayscale Image Surface", "Color Image Texture", "BMP Texture"}},
    };
    // Each file is paired with each of its handlers, 26 cases in all. `name = name` copies the
    // pointer out of the binding, which refers to a local array that ends with this function.
    for (const auto& [name, handlers] : hostile)
      for (const char* handler : handlers)
        c.push_back({name, handler, [name = name, this] { return Bytes(Data(std::string("hostile/") + name)); }});
    // Header numbers that are not numbers (make_bad_numbers.py there), by the reader of their kind.
    const std::pair<const char*, const char*> badNumbers[] = {
        {"nan-left-edge.mdr", "MDR Surface"}, {"inf-top-edge.mdr", "MDR Surface"},
        {"nan-minimum.mdr", "MDR Surface"}, {"minimum-above-maximum.mdr", "MDR Surface"},
        {"nan-h-res.dte", "Muse DTED Surface"},
        {"inf-left.dte", "Muse DTED Surface"}, {"minimum-above-maximum.dte", "Muse DTED Surface"},
        {"nan-left-edge.bt", "Binary Terrain Surface"}, {"inf-top-edge.bt", "Binary Terrain Surface"},
        {"inf-vertical-scale.bt", "Binary Terrain Surface"},
        {"nan-z-scale.ter", "Terragen Surface"}, {"inf-x-scale.ter", "Terragen Surface"},
        {"overflowing-sample.mat", "Matlab MAT Surface"},
        {"letters-in-z-resolution.dem", "USGS DEM Surface"}, {"letters-in-datum.dem", "USGS DEM Surface"},
        {"letters-in-origin.dt1", "DMA DTED Cell Surface"}, {"minutes-past-59.dt1", "DMA DTED Cell Surface"},
    };
    for (const auto& [name, handler] : badNumbers)
      c.push_back({name, handler, [name = name, this] { return Bytes(Data(std::string("hostile/") + name)); }});
    // Appends to the same vector, so these cases run last.
    AddHeightFormats(c);
    return c;
  }

  // A fixture cut at each of its structural boundaries and one byte short.
  // (A DEM's last bytes are the blank padding of its last record: one byte less is still whole.)
  void Cuts(std::vector<Broken>& c, const std::string& fixture, const std::string& handler, std::vector<size_t> at,
            bool oneShort = true) {
    // Taken from the last dot, so `grid.vistapro.dem` gives `.dem`. The first four letters of the
    // handler go into the name too: `cut-at-0-USGS.dem` and `cut-at-0-Vist.dem` stay distinct in a
    // failure report.
    const std::string ext = fixture.substr(fixture.rfind('.'));
    // Loads the fixture once just for its size; the case itself loads it again when it runs.
    if (oneShort) at.push_back(Bytes(Data(fixture)).size() - 1);
    for (size_t n : at)
      c.push_back({"cut-at-" + std::to_string(n) + "-" + handler.substr(0, 4) + ext, handler,
                   [this, fixture, n] { return Cut(Bytes(Data(fixture)), n); }});
  }
  // A fixture with a field changed.
  void Field(std::vector<Broken>& c, const std::string& name, const std::string& fixture, const std::string& handler,
             std::function<void(Bytes_t&)> change) {
    // The edit is stored by value and applied to freshly loaded bytes when the case runs. Edits
    // passed in must therefore capture their loop values by copy, as `[rows]` and `[w]` do below.
    c.push_back({name, handler, [this, fixture, change] {
                   Bytes_t f = Bytes(Data(fixture));
                   change(f);
                   return f;
                 }});
  }
  // Overwrites in place without a terminator and without growing the file. The text must fit, and
  // for fixed-width fields it must carry its own padding.
  static void PutText(Bytes_t& f, size_t at, const std::string& text) { std::copy(text.begin(), text.end(), f.begin() + long(at)); }
  // The big-endian counterpart of `PutLE32`, used for the Vistapro header fields.
  static void PutBE32(Bytes_t& f, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) f[at + k] = uint8_t(v >> (24 - 8 * k));
  }

  void AddHeightFormats(std::vector<Broken>& c) {
    const std::string mat = "handmade/double.mat", mdr = "handmade/float.mdr", muse = "handmade/grid.dte",
                      stm = "handmade/grid.stm", tga = "handmade/id-bottom-left.tga", vista = "handmade/grid.vistapro.dem",
                      cvista = "handmade/compressed.vistapro.dem", dem = "usgsdem/grid.dem", dted = "dted/cell.dt1",
                      ter = "terragen/grid.ter", bt = "bt/grid.bt";
    // The header is five 32-bit numbers, 20 bytes, so 19 is one byte short of it and 21 ends one
    // byte after it.
    Cuts(c, mat, "Matlab MAT Surface", {0, 19, 21});
    // The first pair spells out its type so that the braced list can be deduced. `uint32_t(-3)` is
    // stored as 0xFFFFFFFD, which a reader of signed numbers sees as -3.
    for (auto [name, rows] : {std::pair<const char*, uint32_t>{"zero-rows.mat", 0}, {"negative-rows.mat", uint32_t(-3)}, {"huge-rows.mat", 100000}})
      Field(c, name, mat, "Matlab MAT Surface", [rows](Bytes_t& f) { PutLE32(&f[4], rows); });
    // Large enough to wrap 32-bit sums: 0xFFFFFFF0 plus the 20 header bytes gives 4, which would
    // look like a place inside the file.
    Field(c, "name-past-end.mat", mat, "Matlab MAT Surface", [](Bytes_t& f) { PutLE32(&f[16], 0xFFFFFFF0u); });
    Field(c, "bad-type.mat", mat, "Matlab MAT Surface", [](Bytes_t& f) { PutLE32(&f[0], 20); });
    Cuts(c, mdr, "MDR Surface", {0, 1023, 1024});
    // 0x7FFFFFFF is the largest signed 32-bit value: it is positive, so a sign check lets it by,
    // and multiplying it by a sample size overflows 32 bits.
    for (auto [name, w] : {std::pair<const char*, uint32_t>{"zero-width.mdr", 0}, {"negative-width.mdr", uint32_t(-1)}, {"huge-width.mdr", 0x7FFFFFFF}})
      Field(c, name, mdr, "MDR Surface", [w](Bytes_t& f) { PutLE32(&f[360], w); });
    Field(c, "data-type-3.mdr", mdr, "MDR Surface", [](Bytes_t& f) { f[333] = 3; });
    Field(c, "scan-type-1.mdr", mdr, "MDR Surface", [](Bytes_t& f) { f[332] = 1; });
    Field(c, "header-length.mdr", mdr, "MDR Surface", [](Bytes_t& f) { PutLE32(&f[4], 1000); });
    Cuts(c, muse, "Muse DTED Surface", {0, 1023, 1030});
    // 65535 is the largest value 16 bits hold and 65536 the first beyond it; kept in 16 bits, the
    // latter would turn into 0.
    for (auto [name, w] : {std::pair<const char*, uint32_t>{"zero-width.dte", 0}, {"negative-width.dte", uint32_t(-2)}, {"huge-width.dte", 65535}, {"too-wide.dte", 65536}})
      Field(c, name, muse, "Muse DTED Surface", [w](Bytes_t& f) { PutLE32(&f[184], w); });
    Cuts(c, stm, "STM Surface", {0, 3, 12});
    // The text replaces the front of the file and what followed it stays, so the shorter texts are
    // followed by the rest of the old header.
    for (auto [name, text] : {std::pair<const char*, const char*>{"zero-width.stm", "STM 0 3"}, {"negative-width.stm", "STM -4 3"},
                              {"huge-width.stm", "STM 99999 3"}, {"no-numbers.stm", "STM x y"}})
      Field(c, name, stm, "STM Surface", [text](Bytes_t& f) { PutText(f, 0, text); });
    Field(c, "no-line-end.stm", stm, "STM Surface", [](Bytes_t& f) { f.resize(12); });
    // A TGA header is 18 bytes: 17 is one short, and 20 ends shortly after it.
    Cuts(c, tga, "16-bit POV TGA Surface", {0, 17, 20});
    Field(c, "zero-width.tga", tga, "16-bit POV TGA Surface", [](Bytes_t& f) { PutLE16(&f[12], 0); });
    Field(c, "huge-width.tga", tga, "16-bit POV TGA Surface", [](Bytes_t& f) { PutLE16(&f[12], 65535); });
    // Byte 0 is the length of the ID field between header and pixels, so 255 moves the start of
    // the pixels to 18 + 255 = 273.
    Field(c, "id-past-end.tga", tga, "16-bit POV TGA Surface", [](Bytes_t& f) { f[0] = 255; });
    // Byte 2 is the image type, and 10 means run-length encoded true colour.
    Field(c, "run-length.tga", tga, "16-bit POV TGA Surface", [](Bytes_t& f) { f[2] = 10; });
    Field(c, "16-bit.tga", tga, "16-bit POV TGA Surface", [](Bytes_t& f) { f[16] = 16; });
    // The file is built of 1024-byte records, so the cuts fall just before the end of the first
    // record, twice in the second, and at 5 * 1024 + 100 = 5220 in the sixth.
    Cuts(c, dem, "USGS DEM Surface", {0, 1023, 1024 + 30, 1024 + 150, 5 * 1024 + 100}, false);
    // DEM numbers are text in fixed columns, so the value is padded to its six characters. A
    // shorter text would leave old digits behind it.
    Field(c, "utm.dem", dem, "USGS DEM Surface", [](Bytes_t& f) { PutText(f, 156, "     1"); });
    Field(c, "zero-resolution.dem", dem, "USGS DEM Surface", [](Bytes_t& f) { PutText(f, 816, "0.000000D+00"); });
    // The 24 characters fill one Fortran `D` number, the first profile's starting northing. It is
    // finite and parses well, so a check for NaN or infinity does not catch it; the row worked out
    // from it does not fit the map.
    Field(c, "far-north-profile.dem", dem, "USGS DEM Surface", [](Bytes_t& f) { PutText(f, 1024 + 48, "   9.900000000000000D+11"); });
    Field(c, "zero-profiles.dem", dem, "USGS DEM Surface", [](Bytes_t& f) { PutText(f, 858, "     0"); });
    // The second number of the profile's record is its column; the count of heights follows at 12,
    // changed in the next two cases.
    Field(c, "column-beyond-profiles.dem", dem, "USGS DEM Surface", [](Bytes_t& f) { PutText(f, 1024 + 6, "    99"); });
    Field(c, "negative-count.dem", dem, "USGS DEM Surface", [](Bytes_t& f) { PutText(f, 1024 + 12, "    -5"); });
    Field(c, "huge-count.dem", dem, "USGS DEM Surface", [](Bytes_t& f) { PutText(f, 1024 + 12, "999999"); });
    // The three header records take 80 + 648 + 2700 = 3428 bytes. 79 cuts the first one short,
    // 3427 the last, and 3428 + 254 = 3682 ends inside the data records.
    Cuts(c, dted, "DMA DTED Cell Surface", {0, 79, 3427, 3428 + 254});
    for (auto [name, text] : {std::pair<const char*, const char*>{"zero-lines.dt1", "0000"}, {"one-line.dt1", "0001"}, {"huge-lines.dt1", "9999"}})
      Field(c, name, dted, "DMA DTED Cell Surface", [text](Bytes_t& f) { PutText(f, 47, text); });
    // 3428 is the first byte of the first data record, where the format puts its sentinel.
    Field(c, "no-sentinel.dt1", dted, "DMA DTED Cell Surface", [](Bytes_t& f) { f[3428] = 0; });
    // The signature is 16 bytes, so 15 is one short. Chunks follow: 20 ends after the first tag,
    // 44 after the tag at 40, 60 after the tag at 56, and 63 inside the numbers behind that one.
    Cuts(c, ter, "Terragen Surface", {0, 15, 20, 44, 60, 63});
    Field(c, "unknown-chunk.ter", ter, "Terragen Surface", [](Bytes_t& f) { PutText(f, 40, "QQQQ"); });
    Field(c, "zero-xpts.ter", ter, "Terragen Surface", [](Bytes_t& f) { PutLE16(&f[28], 0); });
    Field(c, "huge-xpts.ter", ter, "Terragen Surface", [](Bytes_t& f) { PutLE16(&f[28], 65535); });
    // Tags are four bytes, so the trailing blank belongs to it. It replaces the altitude tag, and
    // the file then ends, as far as its chunks say, without heights.
    Field(c, "eof-before-altw.ter", ter, "Terragen Surface", [](Bytes_t& f) { PutText(f, 56, "EOF "); });
    // 2047 is one byte short of the header; 2048 is the whole header with no data behind it.
    Cuts(c, vista, "Vistapro Surface", {0, 13, 2047, 2048});
    // In the compressed fixture each row begins with a two-byte count: 2049 cuts the first count
    // in half, and 2051 leaves one byte of its row.
    Cuts(c, cvista, "Vistapro Surface", {2049, 2051});
    // These names end in `.vpro`, which does not matter to the read: the test passes the handler
    // explicitly.
    for (auto [name, w] : {std::pair<const char*, uint32_t>{"zero-width.vpro", 0}, {"negative-width.vpro", uint32_t(-1)}, {"huge-width.vpro", 60000}})
      c.push_back({name, "Vistapro Surface", [this, w] { Bytes_t f = Bytes(Data("handmade/grid.vistapro.dem")); PutBE32(f, 136, w); return f; }});
    Field(c, "version-2.dem", vista, "Vistapro Surface", [](Bytes_t& f) { PutBE32(f, 132, 2); });
    // This is the high byte of the first row's count, so the row now claims at least 0xFF00 =
    // 65280 bytes.
    Field(c, "row-count-past-end.dem", cvista, "Vistapro Surface", [](Bytes_t& f) { f[2048] = 0xFF; });
    // Sets the low byte of the count to 1 and the row's first byte to the run marker 0x90, so the
    // row ends before the marker's operand.
    Field(c, "run-without-value.dem", cvista, "Vistapro Surface", [](Bytes_t& f) { f[2049] = 1; f[2050] = 0x90; });
    Cuts(c, bt, "Binary Terrain Surface", {0, 255, 256});
    // Zero and negative counts are joined by 1, which is positive but too few for a grid, and by
    // the largest signed value.
    for (auto [name, w] : {std::pair<const char*, uint32_t>{"zero-columns.bt", 0}, {"one-column.bt", 1}, {"negative-columns.bt", uint32_t(-7)}, {"huge-columns.bt", 0x7FFFFFFF}})
      Field(c, name, bt, "Binary Terrain Surface", [w](Bytes_t& f) { PutLE32(&f[10], w); });
    Field(c, "data-size-3.bt", bt, "Binary Terrain Surface", [](Bytes_t& f) { PutLE16(&f[18], 3); });
    // Raw binary: blocks past the end of the file, through the import dialog.
    auto raw = [](const char* width, const char* height, const char* header) {
      // Width, height and header length vary, and the other answers stay fixed. Compared with a 4
      // x 3 block without a header, the cases ask for one more row, two header bytes, or a single
      // column.
      return std::vector<platform::DialogAnswer>{platform::DialogAnswer(404)
                                                     .Set("Line Width:", "4").Set("Header Length:", header)
                                                     .Set("1555", width).Set("1238", height).Set("1331", "4").Set("1330", "3")};
    };
    c.push_back({"block-past-end.bin", "Binary Surface", [this] { return Bytes(Data("handmade/big-endian.bin")); }, raw("4", "4", "0")});
    c.push_back({"header-past-end.bin", "Binary Surface", [this] { return Bytes(Data("handmade/big-endian.bin")); }, raw("4", "3", "2")});
    c.push_back({"one-sample-block.bin", "Binary Surface", [this] { return Bytes(Data("handmade/big-endian.bin")); }, raw("1", "3", "0")});
  }
};

TEST_F(MalformedFiles, EveryReaderRefusesAndTheDocumentStaysAsItWas) {
  // The sizes are set before `OnNewDocument`, which makes the surface: the loops below index 24 x
  // 16 directly.
  profile().WriteInt("Map", "XSize", 24);
  profile().WriteInt("Map", "YSize", 16);
  FerrowDoc::ResetFirstDocument();
  FerrowDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  // Taken once and used after each case, so the checks rely on a refused read leaving this surface
  // object in place.
  SurfMap& s = *doc.GetSurface();
  // All heights differ, since x stays below 100: column 5 of row 2 holds 205. A shifted or partly
  // overwritten surface therefore shows.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) s.GetRows()[y][x] = float(x + 100 * y);
  s.GetTexture()->Fill(0x123456);
  s.UpdateMinMax(false);
  // Gives the undo list a step before its count is taken, so that a lost step would show as well
  // as an added one.
  doc.PushUndo("Before", -1);
  const std::string title = doc.GetTitle();
  const int undoCount = doc.GetUndoList().GetCount();
  // Copied once everything is set up; the heights and texture are compared with this copy after
  // each case.
  const SurfMap before(s);

  // All cases share this one document and it is not rebuilt between them, so damage left by one
  // case goes on to fail the later ones too. Look at the first failure.
  for (const Broken& c : Cases()) {
    const std::string path = WriteBytes(c.name, c.make());
    // Counted before the read, so a message left by an earlier case cannot pass for this one's.
    const size_t messages = host().Messages().size();
    // Queued before `ReadFile`, because the reader asks for its settings while it reads.
    for (const auto& a : c.answers) host().QueueDialog(a);
    // Reading and applying are two steps: `ReadFile` returns a result, and `ApplyRead` brings it
    // to the document. The message and the document are checked after the second.
    ReadResult result = ReadFile(*doc.GetSurface(), path, &Handler(c.handler));
    const int rc = result.code;
    doc.ApplyRead(result, FerrowDoc::OpenRoad::ByName);
    EXPECT_LT(rc, 0) << c.name << " " << c.handler;
    // A read cancelled at its dialog would also leave the document alone, but would not show that
    // the file was refused.
    EXPECT_NE(rc, kCancelledRead) << c.name;
    EXPECT_GT(host().Messages().size(), messages) << c.name << ": the failure is reported";
    // The message names the file; the height (HF2 and HFZ among them), raw and definition readers
    // also say what is wrong.
    if (host().Messages().size() > messages) {
      const std::string& text = host().Messages().back().text;
      EXPECT_NE(text.find(path), std::string::npos) << c.name;
      // The file's name decides, not the handler, so image files read as height maps are exempt as
      // well. The others need four line breaks, that is at least five lines of text.
      if (c.name.find(".png") == std::string::npos && c.name.find(".bmp") == std::string::npos &&
          c.name.find(".pcx") == std::string::npos && c.name.find(".gif") == std::string::npos &&
          c.name.find(".jpg") == std::string::npos)
        EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 4) << c.name << ": " << text;
    }
    // Fatal, unlike most checks here: the loops below index 24 x 16 and would run outside a
    // smaller surface.
    ASSERT_EQ(s.GetWidth(), 24) << c.name << " " << c.handler;
    ASSERT_EQ(s.GetHeight(), 16) << c.name;
    // Gathered into one flag, so a changed surface gives one failure per case and not up to 384.
    bool same = true;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) same = same && s.GetRows()[y][x] == before.GetRows()[y][x];
    EXPECT_TRUE(same) << c.name << ": heights changed";
    // One pixel stands for the texture, which was filled with a single colour.
    EXPECT_EQ(s.GetTexture()->GetPixel(3, 3), before.GetTexture()->GetPixel(3, 3)) << c.name;
    EXPECT_EQ(doc.GetTitle(), title) << c.name;
    EXPECT_EQ(doc.GetUndoList().GetCount(), undoCount) << c.name;
    // The list is empty at the start, so any entry would be a refused file.
    EXPECT_EQ(GetRecentFileList().GetSize(), 0) << c.name;
  }
}

// A NaN sample is a sample without a height: the file opens, that sample stays NaN and the range
// is taken over the heights there are.
TEST_F(MalformedFiles, ASampleWithoutAHeightOpensAsNoData) {
  const std::pair<const char*, const char*> noData[] = {
      {"nan-sample.mdr", "MDR Surface"}, {"nan-sample.bt", "Binary Terrain Surface"},
      {"nan-sample.mat", "Matlab MAT Surface"}};
  for (const auto& [name, handler] : noData) {
    SurfMap target;
    // What was read arrives in `result.surface`, and the checks look there, not at `target`.
    ReadResult result = ReadFile(target, Data(std::string("hostile/") + name), &Handler(handler));
    // Fatal, as is the next check, because the surface is dereferenced right after.
    ASSERT_EQ(result.code, 0) << name << ": " << result.message;
    ASSERT_TRUE(result.surface) << name;
    const SurfMap& s = *result.surface;
    int nans = 0;
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < s.GetWidth(); ++x) nans += std::isnan(s.GetRows()[y][x]) ? 1 : 0;
    // Exactly one: a reader that replaced the NaN by a number would give 0, and one that let it
    // spread would give more.
    EXPECT_EQ(nans, 1) << name;
    float lo = 0, hi = 0;
    s.GetMinMax(lo, hi);
    // A NaN that got into the range would fail here, since `isfinite` is false for it.
    EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi) && lo <= hi) << name << ": " << lo << ".." << hi;
  }
}

// Adds nothing to its base but a suite name of its own.
class NonRegularFiles : public MalformedFiles {};

// A FIFO with no writer would block an ordinary open for ever (the test would hang until ctest's
// timeout); a folder or a device would be read as a stream of nothing. Every reader refuses them
// at once and says what they are.
TEST_F(NonRegularFiles, EveryReaderRefusesAFifoAFolderAndADeviceByName) {
  profile().WriteInt("Map", "XSize", 8);
  profile().WriteInt("Map", "YSize", 8);
  FerrowDoc::ResetFirstDocument();
  FerrowDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  // One height as a witness, checked after each refusal.
  doc.GetSurface()->GetRows()[3][3] = 7.0f;
  // Walks the registered handlers, so a newly registered reader is covered without a change here.
  for (const FileIO* handler : FileTypeManager::Instance().Handlers()) {
    FileTypeInfo info;
    handler->GetInfo(info);
    // Handlers that cannot open files are passed over.
    if (!(info.Ops & OpenMask)) continue;
    // Drops the star and keeps the first pattern: for `*.abc;*.xyz` the semicolon is at 5, so four
    // characters from 1 give `.abc`. Without a semicolon the rest of the filter is taken.
    const std::string ext = info.Filter.substr(1, info.Filter.find(';') == std::string::npos
                                                      ? std::string::npos
                                                      : info.Filter.find(';') - 1);
    const std::string fifo = Temp("fifo" + ext), folder = Temp("folder" + ext);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
    std::filesystem::create_directory(folder);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, fifo + " is a FIFO, not a regular file"},
        {folder, folder + " is a folder, not a regular file"},
        {"/dev/zero", "/dev/zero is a device, not a regular file"},
    };
    for (const auto& [path, why] : cases) {
      // The handler is given explicitly, so `/dev/zero` reaches the reader under test though it
      // has no extension.
      ReadResult result = ReadFile(*doc.GetSurface(), path, handler);
      EXPECT_LT(result.code, 0) << info.Description << " " << path;
      doc.ApplyRead(result, FerrowDoc::OpenRoad::ByName);
      ASSERT_FALSE(host().Messages().empty());
      // The whole text is compared: heading, path and reason, each on its own line.
      EXPECT_EQ(host().Messages().back().text, "Error Reading File\n" + path + "\n" + why) << info.Description;
      EXPECT_EQ(doc.GetSurface()->GetRows()[3][3], 7.0f);
    }
    // Handlers can share an extension, and `mkfifo` fails on a path that exists, so both must go
    // before the next round.
    std::filesystem::remove(fifo);
    std::filesystem::remove(folder);
  }
}

// A 4.3 MB gzip file claiming 65535 x 65535 samples has bytes enough for tiles that fill the map,
// so only the memory it needs refuses it: at once, with the sizes, before a tile is read.
TEST_F(MalformedFiles, AnHfzThatNeedsMoreThanTheMachineHasIsRefusedBeforeItsTiles) {
  // The tiles decode straight into the surface (no selection to blend through): its heights and
  // texture are what the read needs.
  const uint64_t needed = SurfMap::StorageBytes(65535, 65535);
  // With enough memory the size alone is no reason to refuse: 65535 x 65535 is 4,294,836,225
  // samples, and the read would go on to the tiles.
  if (platform::PhysicalMemory() >= needed) GTEST_SKIP() << "this machine has the memory to read it";
  // A 28-byte header and the tile bytes. Header fields not set below stay zero.
  Bytes_t raw(28 + 4300000);
  const char magic[4] = {'H', 'F', '2', 0};
  std::memcpy(raw.data(), magic, 4);
  PutLE32(&raw[6], 65535);
  PutLE32(&raw[10], 65535);
  // The tile size: at 256 samples a side the map takes 256 x 256 = 65536 tiles, about 65 bytes for
  // each.
  PutLE16(&raw[14], 256);
  const float precision = 0.01f, scale = 1.0f;
  std::memcpy(&raw[16], &precision, 4);
  std::memcpy(&raw[20], &scale, 4);
  uint32_t state = 12345;  // incompressible bytes for the tiles
  // A linear congruential generator with a fixed seed, so the file is the same on each run. The
  // top byte is used because the low bits of such a generator repeat after short periods.
  for (size_t i = 28; i < raw.size(); ++i) raw[i] = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
  const std::string path = Temp("bomb.hfz");
  gzFile gz = gzopen(path.c_str(), "wb1");
  ASSERT_NE(gz, nullptr);
  // `gzwrite` returns the count of uncompressed bytes taken, or 0 on an error.
  ASSERT_EQ(gzwrite(gz, raw.data(), unsigned(raw.size())), int(raw.size()));
  // Must come before the read: closing flushes what zlib still holds and writes the gzip trailer.
  ASSERT_EQ(gzclose(gz), Z_OK);

  FerrowDoc::ResetFirstDocument();
  FerrowDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  ReadResult result = ReadFile(*doc.GetSurface(), path, &Handler("HFZ Surface"));
  EXPECT_LT(result.code, 0);
  doc.ApplyRead(result, FerrowDoc::OpenRoad::ByName);
  ASSERT_FALSE(host().Messages().empty());
  // (The message names what the process holds already when that is large, as under a sanitizer.)
  const std::string& text = host().Messages().back().text;
  // `rfind` with position 0 looks at the start alone, so this is a test for a prefix. The start
  // and end of the message are checked separately, which leaves room for the optional part between
  // them.
  EXPECT_EQ(text.rfind("Error Reading File\n" + path + "\nneeds " + platform::FormatBytes(needed), 0), 0u) << text;
  const std::string machine = "; this machine has " + platform::FormatBytes(platform::PhysicalMemory());
  EXPECT_TRUE(text.ends_with(machine)) << text;
}

}  // namespace
