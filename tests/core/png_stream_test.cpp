// The single-stream PNG decode: the rows libpng gives for every filter and pixel size, however the
// stream is cut into chunks, and for a damaged file the end libpng comes to, each row handed over
// once.
#include <gtest/gtest.h>
#include <omp.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/png_image.h"
#include "core/png_stream.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

std::string Fixture(const std::string& name) { return std::string(FERROW_TEST_DATA) + "/png/filters/" + name; }

uint32_t Get32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
void Put32(Bytes& b, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (24 - 8 * k)));
}

struct Chunk {
  std::string type;
  Bytes data;
};

std::vector<Chunk> Chunks(const Bytes& f) {
  std::vector<Chunk> out;
  for (size_t p = 8; p + 12 <= f.size();) {
    const uint32_t length = Get32(&f[p]);
    out.push_back({std::string(f.begin() + long(p) + 4, f.begin() + long(p) + 8), Bytes(f.begin() + long(p) + 8, f.begin() + long(p) + 8 + length)});
    p += 12 + length;
  }
  return out;
}

void AddChunk(Bytes& f, const std::string& type, const Bytes& data, bool badCrc = false) {
  Put32(f, uint32_t(data.size()));
  const size_t typed = f.size();
  f.insert(f.end(), type.begin(), type.end());
  f.insert(f.end(), data.begin(), data.end());
  const uint32_t crc = uint32_t(crc32(0, &f[typed], uInt(f.size() - typed)));
  Put32(f, badCrc ? crc ^ 1u : crc);
}

// The file again with its image data `stream` cut into IDATs of `piece` bytes (an empty IDAT
// after each when `empties`), the other chunks as they were.
Bytes WithStream(const Bytes& file, const Bytes& stream, size_t piece, bool empties = false) {
  Bytes f(file.begin(), file.begin() + 8);
  bool written = false;
  for (const Chunk& c : Chunks(file)) {
    if (c.type != "IDAT") {
      AddChunk(f, c.type, c.data);
      continue;
    }
    if (written) continue;
    written = true;
    for (size_t at = 0; at < stream.size(); at += piece) {
      AddChunk(f, "IDAT", Bytes(stream.begin() + long(at), stream.begin() + long(std::min(stream.size(), at + piece))));
      if (empties) AddChunk(f, "IDAT", {});
    }
  }
  return f;
}

Bytes Stream(const Bytes& file) {
  Bytes s;
  for (const Chunk& c : Chunks(file))
    if (c.type == "IDAT") s.insert(s.end(), c.data.begin(), c.data.end());
  return s;
}

Bytes Inflated(const Bytes& stream, size_t most) {
  Bytes raw(most + 1024);
  uLongf length = uLongf(raw.size());
  EXPECT_EQ(uncompress(raw.data(), &length, stream.data(), uLong(stream.size())), Z_OK);
  raw.resize(length);
  return raw;
}

Bytes Deflated(const Bytes& raw) {
  Bytes z(compressBound(uLong(raw.size())));
  uLongf length = uLongf(z.size());
  EXPECT_EQ(compress2(z.data(), &length, raw.data(), uLong(raw.size()), 6), Z_OK);
  z.resize(length);
  return z;
}

struct Shape {
  uint32_t height = 0;
  size_t rowBytes = 0, bpp = 0;
};

Shape ShapeOf(const Bytes& f) {
  const uint32_t width = Get32(&f[16]), height = Get32(&f[20]);
  const int depth = f[24], type = f[25];
  const int channels = type == 0 ? 1 : type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
  return {height, size_t(width) * channels * depth / 8, size_t(channels) * depth / 8};
}

// The rows handed over, put together, and how often each came.
struct Handed {
  Bytes image;
  std::vector<int> times;
  PngRowBands bands;
  explicit Handed(const Shape& s) : image(s.rowBytes * s.height, 0xCD), times(s.height, 0) {
    bands.rows = [this, s](uint32_t first, uint32_t count, const uint8_t* bytes) {
      std::memcpy(image.data() + size_t(first) * s.rowBytes, bytes, size_t(count) * s.rowBytes);
      for (uint32_t r = first; r < first + count; ++r) ++times[r];
      return 0;
    };
  }
  bool Once() const {
    for (int t : times)
      if (t > 1) return false;
    return true;
  }
};

// ReadPngRows as the surface reader calls it, rows in order unless `anyOrder`.
int ReadRows(const Bytes& f, Handed& h, bool anyOrder) {
  h.bands.anyOrder = anyOrder;
  return ReadPngRows(f.data(), f.size(), PngReadOptions{}, h.bands);
}

int Libpng(const Bytes& f, Bytes& pixels) {
  PngPixels out;
  const int rc = ReadPngPixels(f.data(), f.size(), PngReadOptions{}, out);
  pixels = out.pixels;
  return rc;
}

// The stream decode alone: true when it read the file itself, start to end.
bool DecodedAlone(const Bytes& f, Handed& h, int& code, uint32_t& handed) {
  const Shape s = ShapeOf(f);
  return core::ReadPngStream(f.data(), f.size(), s.height, s.rowBytes, s.bpp, h.bands, code, handed);
}

const char* const kShapes[] = {"grey8", "grey16", "rgb8", "rgba8", "rgb16", "rgba16"};
const char* const kFilters[] = {"nofilter", "sub", "up", "avg", "paeth"};

TEST(PngStream, EveryFilterAndPixelSizeDecodesAsLibpng) {
  std::vector<std::string> names;
  for (const char* shape : kShapes)
    for (const char* filter : kFilters) names.push_back(std::string(shape) + "_" + filter + ".png");
  for (const char* more : {"grey8_adaptive.png", "grey16_adaptive.png", "rgb16_adaptive.png", "smooth16_paeth.png", "smooth8a_adaptive.png"})
    names.push_back(more);
  const int saved = omp_get_max_threads();
  for (const std::string& name : names) {
    const Bytes f = ReadBytes(Fixture(name));
    ASSERT_FALSE(f.empty()) << name;
    const Bytes source = ReadBytes(Fixture(name.substr(0, name.find('_')) + ".raw"));
    Bytes reference;
    ASSERT_EQ(Libpng(f, reference), 0) << name;
    ASSERT_EQ(reference, source) << name << ": the fixture is not its source";
    for (int threads : {1, 3, 15}) {
      omp_set_num_threads(threads);
      Handed alone(ShapeOf(f));
      int code = -5;
      uint32_t handed = 0;
      EXPECT_TRUE(DecodedAlone(f, alone, code, handed)) << name << " at " << threads << " threads";
      EXPECT_EQ(code, 0) << name;
      EXPECT_EQ(alone.image, source) << name << " at " << threads << " threads";
      EXPECT_TRUE(alone.Once()) << name;
      for (bool anyOrder : {false, true}) {
        Handed read(ShapeOf(f));
        EXPECT_EQ(ReadRows(f, read, anyOrder), 0) << name;
        EXPECT_EQ(read.image, source) << name << (anyOrder ? " in any order" : " in order");
      }
    }
  }
  omp_set_num_threads(saved);
}

TEST(PngStream, HowTheStreamIsCutIntoChunksChangesNothing) {
  for (const char* name : {"grey16_adaptive.png", "rgb8_paeth.png", "rgba16_avg.png"}) {
    const Bytes original = ReadBytes(Fixture(name));
    const Bytes source = ReadBytes(Fixture(std::string(name).substr(0, std::string(name).find('_')) + ".raw"));
    const Bytes stream = Stream(original);
    struct Cut {
      size_t piece;
      bool empties;
    };
    // A byte a chunk splits the zlib header, which only libpng takes.
    for (const Cut cut : {Cut{1, false}, Cut{2, false}, Cut{5, true}, Cut{333, false}, Cut{4096, true}, Cut{1 << 20, false}}) {
      const Bytes f = WithStream(original, stream, cut.piece, cut.empties);
      const std::string what = std::string(name) + " in pieces of " + std::to_string(cut.piece);
      Handed alone(ShapeOf(f));
      int code = -5;
      uint32_t handed = 7;
      EXPECT_EQ(DecodedAlone(f, alone, code, handed), cut.piece > 1) << what;
      if (cut.piece == 1) EXPECT_EQ(handed, 0u) << what;
      Handed read(ShapeOf(f));
      EXPECT_EQ(ReadRows(f, read, false), 0) << what;
      EXPECT_EQ(read.image, source) << what;
      EXPECT_TRUE(read.Once()) << what;
    }
  }
}

// A file from its fixture with the rows as inflated (filter bytes included) changed, deflated
// again into chunks of 1000 bytes.
Bytes WithRows(const Bytes& file, const std::function<void(Bytes& raw, size_t rowBytes)>& change) {
  const Shape s = ShapeOf(file);
  Bytes raw = Inflated(Stream(file), (s.rowBytes + 1) * s.height);
  change(raw, s.rowBytes);
  return WithStream(file, Deflated(raw), 1000);
}

// The file with a chunk of type `type` before its chunk number `before`.
Bytes WithChunk(const Bytes& file, size_t before, const std::string& type, bool badCrc) {
  Bytes f(file.begin(), file.begin() + 8);
  const std::vector<Chunk> chunks = Chunks(file);
  for (size_t k = 0; k < chunks.size(); ++k) {
    if (k == before) AddChunk(f, type, {'a', 'b', 'c'}, badCrc);
    AddChunk(f, chunks[k].type, chunks[k].data);
  }
  return f;
}

// A 3 x 1 grey image whose stream starts with a match reaching back before its first byte.
Bytes MatchBeforeTheStart() {
  Bytes f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Put32(header, 3);
  Put32(header, 1);
  header.insert(header.end(), {8, 0, 0, 0, 0});
  AddChunk(f, "IHDR", header);
  // A final block of fixed codes: length 3 at distance 1, then the block's end.
  AddChunk(f, "IDAT", {0x78, 0x01, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01});
  AddChunk(f, "IEND", {});
  return f;
}

TEST(PngStream, ADamagedFileEndsAsLibpngEndsIt) {
  const Bytes good = ReadBytes(Fixture("grey16_adaptive.png"));
  const Bytes chunked = WithStream(good, Stream(good), 1000);
  const size_t idats = [&] {
    size_t k = 0;
    for (const Chunk& c : Chunks(chunked)) k += c.type == "IDAT";
    return k;
  }();
  ASSERT_GT(idats, 8u);
  const size_t lastIdat = [&] {
    const std::vector<Chunk> chunks = Chunks(chunked);
    size_t k = chunks.size() - 1;
    while (chunks[k].type != "IDAT") --k;
    return k;
  }();
  const auto flipCrc = [&](size_t idat) {
    Bytes f = chunked;
    size_t p = 8, k = 0;
    for (;;) {
      const uint32_t length = Get32(&f[p]);
      if (std::memcmp(&f[p + 4], "IDAT", 4) == 0 && k++ == idat) {
        f[p + 8 + length] ^= 0x10;
        return f;
      }
      p += 12 + length;
    }
  };
  const auto withStream = [&](const std::function<void(Bytes&)>& change, size_t piece = 1000) {
    Bytes s = Stream(good);
    change(s);
    return WithStream(good, s, piece);
  };
  // How the stream decode alone ends: stopped (libpng then reads the file), stopped after handing
  // rows over (libpng then finishes the read from there), or the file read whole.
  enum Alone { kStops, kStopsLate, kReads };
  struct Case {
    const char* what;
    Bytes file;
    Alone alone;
  };
  const Case cases[] = {
      {"a bad CRC in a middle chunk", flipCrc(idats / 2), kStops},
      {"a bad CRC in the last chunk", flipCrc(idats - 1), kStops},
      {"a byte changed, its CRC right", withStream([](Bytes& s) { s[s.size() / 2] ^= 0x21; }), kStops},
      {"a wrong Adler-32", withStream([](Bytes& s) { s.back() ^= 1; }), kStops},
      {"a wrong Adler-32 in a chunk of its own", withStream([](Bytes& s) { s.back() ^= 1; }, Stream(good).size() - 4), kStops},
      {"no Adler-32", withStream([](Bytes& s) { s.resize(s.size() - 4); }), kStopsLate},
      {"the stream cut short", withStream([](Bytes& s) { s.resize(s.size() - 3000); }), kStops},
      {"a bad filter byte", WithRows(good, [](Bytes& raw, size_t n) { raw[40 * (n + 1)] = 5; }), kStops},
      {"a row short", WithRows(good, [](Bytes& raw, size_t n) { raw.resize(raw.size() - n - 1); }), kStops},
      {"a byte short", WithRows(good, [](Bytes& raw, size_t) { raw.pop_back(); }), kStops},
      {"bytes beyond the last row", WithRows(good, [](Bytes& raw, size_t) { raw.insert(raw.end(), 50, 3); }), kStopsLate},
      {"an unknown critical chunk after the image data", WithChunk(chunked, Chunks(chunked).size() - 1, "ZZZZ", false), kStops},
      {"an ancillary chunk with a bad CRC after the image data", WithChunk(chunked, Chunks(chunked).size() - 1, "zzZz", true), kReads},
      {"image data resumed after an ancillary chunk", WithChunk(chunked, lastIdat, "zzZz", false), kStops},
      {"a match before the stream's start", MatchBeforeTheStart(), kStops},
  };
  for (const Case& c : cases) {
    Bytes reference;
    const int expected = Libpng(c.file, reference);
    for (bool anyOrder : {false, true}) {
      Handed read(ShapeOf(c.file));
      EXPECT_EQ(ReadRows(c.file, read, anyOrder), expected) << c.what;
      EXPECT_TRUE(read.Once()) << c.what;
      if (expected == 0) EXPECT_EQ(read.image, reference) << c.what;
    }
    Handed alone(ShapeOf(c.file));
    int code = 0;
    uint32_t handed = 0;
    EXPECT_EQ(DecodedAlone(c.file, alone, code, handed), c.alone == kReads) << c.what;
    if (c.alone == kStopsLate) EXPECT_EQ(handed, ShapeOf(c.file).height) << c.what;
  }
}

// zlib refuses a block whose code lengths over- or under-fill their code, even when every code the
// block uses decodes as meant; ISA-L's inflater reads such a block. The one outcome that may
// differ from libpng's is therefore a file libpng refuses read whole, its rows exactly the image
// (its Adler-32 and its length checked as ever).
bool EndsAsLibpng(const Bytes& f, const Bytes& image, const std::string& what) {
  Bytes reference;
  const int expected = Libpng(f, reference);
  Handed read(ShapeOf(f));
  const int rc = ReadRows(f, read, false);
  EXPECT_TRUE(read.Once()) << what;
  if (rc == expected) {
    EXPECT_TRUE(expected != 0 || read.image == reference) << what;
    return expected != 0 || read.image == reference;
  }
  EXPECT_TRUE(rc == 0 && read.image == image) << what << ": " << rc << " where libpng gives " << expected;
  return rc == 0 && read.image == image;
}

TEST(PngStream, ACodeOverfilledButDecodingAsMeantIsReadOrRefused) {
  const Bytes good = ReadBytes(Fixture("rgba16_paeth.png"));
  Bytes s = Stream(good);
  ASSERT_EQ(s.size(), 15385u);
  s[14237] ^= 0x40;  // one more distance code length in the last block's header
  const Bytes f = WithStream(good, s, 700);
  Bytes reference;
  EXPECT_EQ(Libpng(f, reference), -1);
  EndsAsLibpng(f, ReadBytes(Fixture("rgba16.raw")), "the overfilled distance code");
}

// Bytes of the stream changed at random, the CRCs made right: whatever the inflater makes of the
// damage, the read ends as libpng's does, with its rows.
TEST(PngStream, ChangedStreamBytesEndAsLibpngEndsThem) {
  std::mt19937 random(35);
  for (const char* name : {"smooth16_paeth.png", "rgb8_avg.png"}) {
    const Bytes good = ReadBytes(Fixture(name));
    const Bytes image = ReadBytes(Fixture(std::string(name).substr(0, std::string(name).find('_')) + ".raw"));
    const Bytes stream = Stream(good);
    for (int k = 0; k < 600; ++k) {
      Bytes s = stream;
      const int changes = 1 + int(random() % 3);
      for (int c = 0; c < changes; ++c) s[2 + random() % (s.size() - 2)] ^= uint8_t(1u << (random() % 8));
      ASSERT_TRUE(EndsAsLibpng(WithStream(good, s, 700), image, std::string(name) + " change " + std::to_string(k)));
    }
  }
}

TEST(PngStream, ACancelOrARefusedBandStopsTheRead) {
  const Bytes f = ReadBytes(Fixture("rgba8_paeth.png"));
  Handed cancelled(ShapeOf(f));
  cancelled.bands.progress = [](double) { return false; };
  EXPECT_EQ(ReadRows(f, cancelled, false), -1);
  Handed refused(ShapeOf(f));
  refused.bands.rows = [](uint32_t, uint32_t, const uint8_t*) { return 9; };
  EXPECT_EQ(ReadRows(f, refused, false), 9);
}

// libpng's own writer, every filter allowed, into memory.
Bytes LibpngFile(uint32_t width, uint32_t height, int depth, int colourType, const Bytes& rows) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out, [](png_structp p, png_bytep data, size_t n) { static_cast<Bytes*>(png_get_io_ptr(p))->insert(static_cast<Bytes*>(png_get_io_ptr(p))->end(), data, data + n); },
      nullptr);
  png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const size_t n = rows.size() / height;
  for (uint32_t r = 0; r < height; ++r) png_write_row(png, rows.data() + size_t(r) * n);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Images of more bands than the ring holds (bands of about 4 MB): rows of a few kilobytes, and
// rows wider than a band.
TEST(PngStream, BandsJoinAsTheRingComesRound) {
  struct Case {
    uint32_t width, height;
    int depth, colourType, channels;
  };
  const int saved = omp_get_max_threads();
  for (const Case c : {Case{1100, 2000, 16, PNG_COLOR_TYPE_RGB_ALPHA, 4}, Case{900001, 7, 8, PNG_COLOR_TYPE_GRAY, 1}}) {
    const size_t n = size_t(c.width) * c.channels * c.depth / 8;
    Bytes rows(n * c.height);
    std::mt19937 random(35);
    for (size_t i = 0; i < rows.size(); ++i) {
      const size_t r = i / n, x = i % n;
      rows[i] = uint8_t((x / 11) * 3 + r * 5 + (random() % 4 == 0 ? random() % 256 : 0));
    }
    const Bytes f = LibpngFile(c.width, c.height, c.depth, c.colourType, rows);
    ASSERT_FALSE(f.empty());
    for (int threads : {1, 15}) {
      omp_set_num_threads(threads);
      Handed alone(ShapeOf(f));
      int code = -5;
      uint32_t handed = 0;
      EXPECT_TRUE(DecodedAlone(f, alone, code, handed)) << c.width << " wide at " << threads << " threads";
      EXPECT_EQ(code, 0);
      EXPECT_TRUE(alone.image == rows) << c.width << " wide at " << threads << " threads";
      EXPECT_TRUE(alone.Once());
    }
  }
  omp_set_num_threads(saved);
}

// The filters as defined, byte by byte: Paeth's ties go to the left byte, then to the one above.
uint8_t Reference(uint8_t type, int x, int a, int b, int c) {
  switch (type) {
    case 0: return uint8_t(x);
    case 1: return uint8_t(x + a);
    case 2: return uint8_t(x + b);
    case 3: return uint8_t(x + (a + b) / 2);
    default: {
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      return uint8_t(x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
    }
  }
}

TEST(PngStream, UnfilteringInPiecesGivesEachFilterAsDefined) {
  std::mt19937 random(7);
  const size_t n = 61;
  for (size_t bpp = 1; bpp <= 8; ++bpp) {
    for (uint8_t type = 0; type <= 4; ++type) {
      // Few distinct values, so that the Paeth predictor meets ties often.
      Bytes row(n), prior(n);
      for (size_t i = 0; i < n; ++i) row[i] = uint8_t(random() % 3 * 127), prior[i] = uint8_t(random() % 3 * 127);
      Bytes expected(n);
      for (size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? expected[i - bpp] : 0, c = i >= bpp ? prior[i - bpp] : 0;
        expected[i] = Reference(type, row[i], a, prior[i], c);
      }
      for (size_t piece : {n, size_t(1), size_t(5), bpp + 1}) {
        Bytes out(n, 0xEE);
        for (size_t from = 0; from < n; from += piece)
          ASSERT_TRUE(core::UnfilterPngRow(type, row.data(), prior.data(), out.data(), from, std::min(n, from + piece), bpp));
        EXPECT_EQ(out, expected) << "type " << int(type) << " bpp " << bpp << " pieces of " << piece;
      }
    }
  }
  Bytes out(4);
  EXPECT_FALSE(core::UnfilterPngRow(5, out.data(), out.data(), out.data(), 0, 4, 1));
}

}  // namespace
