#include "core/png_image.h"

#include <png.h>
#include <sys/stat.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/ordered_work.h"
#include "core/parallel_rows.h"
#include "core/png_stream.h"
#include "core/video_buffer.h"
#include "platform/png_limits.h"
#include "platform/read_guard.h"

namespace {

// libpng reports errors by longjmp to the setjmp of the calling frame. The frame below holds no
// C++ objects of its own: everything with a destructor lives in the caller.

void QuietWarning(png_structp, png_const_charp) {}
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

using platform::PngMemorySource;

// The bytes behind the source: the memory's size or the open file's, 0 when unknown.
uint64_t SourceSize(FILE* file, const PngMemorySource* memory) {
  if (memory) return memory->size;
  struct stat st {};
  if (::fstat(::fileno(file), &st) == 0 && S_ISREG(st.st_mode)) return uint64_t(st.st_size);
  return 0;
}

// ---- rows of independent bands, decoded on every core --------------------------------------
//
// A PNG whose image data is cut into IDAT chunks that each hold a deflate stream of their own -
// every chunk but the last ended by a sync flush on a byte boundary, no match reaching back into
// the chunk before (the files our writer makes) - can be inflated a chunk at a time on every core.
// The rows' filters are what still joins the chunks: None and Sub need nothing from the row above,
// while Up adds it, so a chunk inflated on its own with a row of zeros above comes out as its true
// rows minus the row above it, added to every row up to its first None or Sub row. A first pass
// finds each chunk's rows and last row so (and checks every CRC, the stream's header, its end and
// its Adler-32), and keeps the true row above each group of chunks; the second pass inflates the
// groups again, each on its own, from that row. Any other file, or any doubt, leaves the decode to
// libpng, which sees the file untouched.

constexpr int kNotBands = 1;  // not a file of independent bands: decode it row by row

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

struct DataBand {
  uint64_t offset = 0, length = 0;  // the band's deflate bytes
  uint64_t typeOffset = 0;          // the chunk's type and data, over which its CRC runs
  uint64_t crcLength = 0;
  uint32_t crc = 0;
  uint32_t rows = 0, firstRow = 0;
};

// A worker's inflater and buffers.
struct BandInflater {
  z_stream z{};
  bool ready = false;
  std::vector<uint8_t> out;
  std::vector<uint8_t> row;
  ~BandInflater() {
    if (ready) inflateEnd(&z);
  }
  // Inflates the band; false when it is not a whole stream piece of whole rows (`last`: ended by
  // the stream's end exactly at its last byte; otherwise by a sync flush, the stream going on).
  bool Inflate(const uint8_t* data, const DataBand& band, bool last, uint64_t most, uint64_t& produced) {
    if (!ready) {
      if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
      ready = true;
    } else if (inflateReset(&z) != Z_OK) {
      return false;
    }
    z.next_in = const_cast<Bytef*>(data + band.offset);
    z.avail_in = uInt(band.length);
    produced = 0;
    if (out.size() < (uint64_t(1) << 18)) out.resize(uint64_t(1) << 18);
    for (;;) {
      if (produced == out.size()) {
        if (out.size() >= most) return false;
        out.resize(size_t(std::min<uint64_t>(most, uint64_t(out.size()) * 2)));
      }
      z.next_out = out.data() + produced;
      z.avail_out = uInt(std::min<uint64_t>(out.size() - produced, UINT32_MAX));
      const uInt room = z.avail_out;
      const int rc = inflate(&z, Z_SYNC_FLUSH);
      produced += room - z.avail_out;
      if (rc == Z_STREAM_END) return last && z.avail_in == 0;
      if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
      if (z.avail_in == 0 && z.avail_out > 0) return !last;
      if (rc == Z_BUF_ERROR && z.avail_out > 0) return false;
    }
  }
};

// Unfilters rows of n bytes (each after its filter byte) in place, `above` the row above the
// first; false for a filter other than None, Sub or Up. `reset`: the index of the first None or
// Sub row (rows when none).
bool Unfilter(uint8_t* rows, uint32_t count, size_t n, size_t bpp, const uint8_t* above, uint32_t& reset) {
  reset = count;
  const uint8_t* prior = above;
  for (uint32_t r = 0; r < count; ++r) {
    uint8_t* line = rows + size_t(r) * (n + 1);
    uint8_t* cur = line + 1;
    if (line[0] > 2 || !core::UnfilterPngRow(line[0], cur, prior, cur, 0, n, bpp)) return false;
    if (line[0] != 2 && reset == count) reset = r;
    prior = cur;
  }
  return true;
}

int ReadBandsInParallel(const PngMemorySource& source, const PngLayout& layout, size_t bpp, const PngRowBands& bands) {
  const uint8_t* data = source.data;
  const uint64_t size = source.size;
  // The chunks: any before the first IDAT, then IDATs one after another, then an empty IEND.
  std::vector<DataBand> list;
  uint64_t at = 8;
  bool seenData = false, ended = false;
  while (!ended) {
    if (size - at < 12) return kNotBands;
    const uint64_t length = BigEndian32(data + at);
    if (length > 0x7FFFFFFFu || size - at - 12 < length) return kNotBands;
    const bool isData = std::memcmp(data + at + 4, "IDAT", 4) == 0;
    if (isData) {
      DataBand band;
      band.offset = at + 8;
      band.length = length;
      band.typeOffset = at + 4;
      band.crcLength = length + 4;
      band.crc = BigEndian32(data + at + 8 + length);
      list.push_back(band);
      seenData = true;
    } else if (seenData) {
      if (std::memcmp(data + at + 4, "IEND", 4) != 0 || length != 0 ||
          BigEndian32(data + at + 8) != uint32_t(crc32(0, data + at + 4, 4)))
        return kNotBands;
      ended = true;
    }
    at += 12 + length;
  }
  const size_t n = layout.rowBytes;
  if (list.size() < 2 || n == 0) return kNotBands;
  // The zlib header before the first band, the Adler-32 after the last, sync flushes between.
  DataBand& first = list.front();
  DataBand& last = list.back();
  if (first.length < 2 || last.length < 4) return kNotBands;
  const uint8_t cmf = data[first.offset], flg = data[first.offset + 1];
  if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (uint32_t(cmf) * 256 + flg) % 31 != 0 || (flg & 0x20)) return kNotBands;
  const uint32_t adler = BigEndian32(data + last.offset + last.length - 4);
  first.offset += 2, first.length -= 2;
  last.length -= 4;
  for (size_t k = 0; k + 1 < list.size(); ++k) {
    const DataBand& b = list[k];
    if (b.length < 4 || std::memcmp(data + b.offset + b.length - 4, "\0\0\xFF\xFF", 4) != 0) return kNotBands;
  }

  const int threads = core::RowWorkers();
  const int window = 2 * threads;
  // A band inflates to whole rows, at most 16 MB of them (the writer's are a quarter megabyte).
  const uint64_t most = std::min<uint64_t>(uint64_t(16) << 20, uint64_t(layout.height) * (n + 1));
  std::vector<BandInflater> inflaters;
  std::vector<std::vector<uint8_t>> lastRows;  // a band's last row as inflated alone, by slot
  std::vector<uint32_t> slotRows, slotReset, slotAdler;
  std::vector<uint64_t> slotBytes;
  std::vector<uint8_t> above;  // the true row above the next band to consume
  // The true row above the first band of each group.
  const int count = int(list.size());
  const int group = std::max(1, count / (4 * threads));
  const int groups = (count + group - 1) / group;
  std::vector<std::vector<uint8_t>> groupAbove;
  try {
    inflaters.resize(size_t(threads));
    lastRows.resize(size_t(window));
    slotRows.resize(size_t(window));
    slotReset.resize(size_t(window));
    slotAdler.resize(size_t(window));
    slotBytes.resize(size_t(window));
    above.assign(n, 0);
    groupAbove.resize(size_t(groups));
  } catch (const std::bad_alloc&) {
    return kNotBands;
  }
  // First pass: the bands' rows and checks, their true last rows carried along in order.
  uint32_t rows = 0;
  uint32_t combined = uint32_t(adler32(0, nullptr, 0));
  // Each pass inflates every band: the first is the first half of the read, the second the rest.
  bool cancelled = false;
  const double height = double(std::max<uint32_t>(layout.height, 1));
  const bool checked = core::RunInOrder(
      count, threads, window,
      [&](int k, int worker) {
        const DataBand& b = list[size_t(k)];
        if (uint32_t(crc32(0, data + b.typeOffset, uInt(b.crcLength))) != b.crc) return false;
        BandInflater& f = inflaters[size_t(worker)];
        uint64_t produced = 0;
        if (!f.Inflate(data, b, k + 1 == count, most, produced) || produced % (n + 1) != 0) return false;
        const uint32_t bandRows = uint32_t(produced / (n + 1));
        const int slot = k % window;
        slotBytes[size_t(slot)] = produced;
        slotAdler[size_t(slot)] = uint32_t(adler32(adler32(0, nullptr, 0), f.out.data(), uInt(produced)));
        f.row.assign(n, 0);
        uint32_t reset = 0;
        if (!Unfilter(f.out.data(), bandRows, n, bpp, f.row.data(), reset)) return false;
        slotRows[size_t(slot)] = bandRows;
        slotReset[size_t(slot)] = reset;
        std::vector<uint8_t>& lastRow = lastRows[size_t(slot)];
        lastRow.assign(n, 0);
        if (bandRows > 0) std::memcpy(lastRow.data(), f.out.data() + size_t(bandRows - 1) * (n + 1) + 1, n);
        return true;
      },
      [&](int k) {
        const int slot = k % window;
        if (k % group == 0) groupAbove[size_t(k / group)] = above;
        if (bands.release) bands.release(list[size_t(k)].offset, list[size_t(k)].length);
        list[size_t(k)].rows = slotRows[size_t(slot)];
        list[size_t(k)].firstRow = rows;
        if (uint64_t(rows) + slotRows[size_t(slot)] > layout.height) return false;
        rows += slotRows[size_t(slot)];
        combined = uint32_t(adler32_combine(combined, slotAdler[size_t(slot)], z_off_t(slotBytes[size_t(slot)])));
        const std::vector<uint8_t>& lastRow = lastRows[size_t(slot)];
        // Rows up to the first None or Sub row lack the row above the band.
        if (slotReset[size_t(slot)] >= slotRows[size_t(slot)])
          for (size_t i = 0; i < n; ++i) above[i] = uint8_t(above[i] + lastRow[i]);
        else
          above = lastRow;
        if (bands.progress && !bands.progress(0.5 * double(rows) / height)) cancelled = true;
        return !cancelled;
      });
  if (cancelled) return -1;
  if (!checked || rows != layout.height || combined != adler) return kNotBands;

  // Second pass: each group from its true row above, its rows handed over as they come.
  std::atomic<int> code{0};
  std::atomic<uint64_t> stored{0};
  core::ParallelRows(0, groups, int64_t(group) * int64_t(n), [&](int g) {
    if (code.load() != 0) return;
    BandInflater& f = inflaters[size_t(core::RowWorker())];
    std::vector<uint8_t> prior = groupAbove[size_t(g)];
    std::vector<uint8_t> packed;
    for (int k = g * group; k < std::min(count, (g + 1) * group) && code.load() == 0; ++k) {
      const DataBand& b = list[size_t(k)];
      uint64_t produced = 0;
      uint32_t reset = 0;
      if (!f.Inflate(data, b, k + 1 == count, most, produced) || !Unfilter(f.out.data(), b.rows, n, bpp, prior.data(), reset)) {
        code.store(-1);
        return;
      }
      if (bands.release) bands.release(b.offset, b.length);
      if (b.rows == 0) continue;
      // The rows without their filter bytes, one after another.
      packed.resize(size_t(b.rows) * n);
      for (uint32_t r = 0; r < b.rows; ++r) std::memcpy(packed.data() + size_t(r) * n, f.out.data() + size_t(r) * (n + 1) + 1, n);
      std::memcpy(prior.data(), packed.data() + size_t(b.rows - 1) * n, n);
      if (const int rc = bands.rows(b.firstRow, b.rows, packed.data()); rc != 0) code.store(rc);
      const uint64_t done = stored.fetch_add(b.rows) + b.rows;
      if (bands.progress && core::RowWorker() == 0 && !bands.progress(0.5 + 0.5 * double(done) / height)) code.store(-1);
    }
  });
  return code.load();
}


// Exactly one of file and memory is set. With `bands` the rows are handed over a band at a time
// (see ReadPngRows) and `out` keeps only the band being handed over.
int ReadFrame(FILE* file, PngMemorySource* memory, const PngReadOptions& options, PngPixels* out,
              std::vector<png_bytep>* rows, const PngRowBands* bands = nullptr) {
  const uint64_t sourceSize = SourceSize(file, memory);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, QuietWarning);
  if (!png) return -1;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return -1;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  platform::ApplyPngReadLimits(png, options.maxSide);
  if (file) png_init_io(png, file);
  else png_set_read_fn(png, memory, platform::PngReadFromMemory);
  png_set_benign_errors(png, 1);
  png_read_info(png, info);
  PngLayout& layout = out->layout;
  layout.width = png_get_image_width(png, info);
  layout.height = png_get_image_height(png, info);
  layout.depth = png_get_bit_depth(png, info);
  layout.colourType = png_get_color_type(png, info);
  layout.channels = png_get_channels(png, info);
  layout.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  out->fileDepth = layout.depth;
  // Rows that the bytes present could not inflate to are refused before anything is allocated.
  const uint64_t storedRowBytes = (uint64_t(layout.width) * layout.channels * layout.depth + 7) / 8;
  if (sourceSize != 0 && (storedRowBytes + 1) * layout.height > platform::PngMostRawBytes(sourceSize)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  if (options.checkHeader) {
    if (const int code = options.checkHeader(layout); code != 0) {
      png_destroy_read_struct(&png, &info, nullptr);
      return code;
    }
  }
  if (options.packing) png_set_packing(png);
  if (options.packSwap) png_set_packswap(png);
  if (options.strip16 && out->fileDepth == 16) png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  layout.depth = png_get_bit_depth(png, info);
  layout.colourType = png_get_color_type(png, info);
  layout.channels = png_get_channels(png, info);
  layout.rowBytes = png_get_rowbytes(png, info);
  if (options.checkDecoded) {
    if (const int code = options.checkDecoded(layout); code != 0) {
      png_destroy_read_struct(&png, &info, nullptr);
      return code;
    }
  }
  // Rows handed over in bands need a band of rows; an interlaced image is whole only at the end.
  const bool whole = !bands || layout.interlaced;
  const uint32_t bandRows =
      whole ? layout.height
            : uint32_t(std::clamp<uint64_t>((uint64_t(4) << 20) / std::max<uint64_t>(layout.rowBytes, 1), 1, layout.height));
  if (!platform::CheckMemoryFor(uint64_t(layout.rowBytes) * bandRows)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  png_colorp palette = nullptr;
  int paletteCount = 0;
  bool allocated = true;
  try {
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &paletteCount)) {
      out->palette.resize(size_t(paletteCount));
      for (int i = 0; i < paletteCount; ++i) out->palette[i] = {palette[i].red, palette[i].green, palette[i].blue};
    }
    out->pixels.resize(layout.rowBytes * size_t(bandRows));
    rows->resize(bandRows);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  for (png_uint_32 i = 0; i < bandRows; ++i) (*rows)[i] = out->pixels.data() + size_t(i) * layout.rowBytes;
  if (bands && bands->start) {
    if (const int code = bands->start(*out); code != 0) {
      png_destroy_read_struct(&png, &info, nullptr);
      return code;
    }
  }
  // A file of independent bands read from memory is decoded on every core, any other such file
  // as one stream inflated beside its unfiltering. What is left - other files, and whatever a
  // doubt or a fault stopped the stream at - libpng decodes row by row, handing over only the
  // rows from `handed` on.
  uint32_t handed = 0;
  if (bands && memory && !layout.interlaced && layout.depth >= 8 && layout.rowBytes == storedRowBytes) {
    const size_t bpp = std::max<size_t>(1, size_t(layout.channels) * size_t(layout.depth) / 8);
    int code = kNotBands;
    if (bands->anyOrder) {
      try {
        code = ReadBandsInParallel(*memory, layout, bpp, *bands);
      } catch (const std::bad_alloc&) {
        code = -1;
      }
    }
    const bool over = code != kNotBands ||
                      core::ReadPngStream(memory->data, memory->size, layout.height, layout.rowBytes, bpp, *bands, code, handed);
    if (over) {
      png_destroy_read_struct(&png, &info, nullptr);
      return code;
    }
  }
  if (whole) {
    png_read_image(png, rows->data());
    if (bands) {
      if (const int code = bands->rows(0, layout.height, out->pixels.data()); code != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return code;
      }
    }
  } else {
    for (png_uint_32 first = 0; first < layout.height; first += bandRows) {
      const png_uint_32 count = std::min<png_uint_32>(bandRows, layout.height - first);
      png_read_rows(png, rows->data(), nullptr, count);
      if (first + count > handed) {
        const png_uint_32 from = std::max(first, handed);
        const int code = bands->rows(from, first + count - from, out->pixels.data() + size_t(from - first) * layout.rowBytes);
        if (code != 0) {
          png_destroy_read_struct(&png, &info, nullptr);
          return code;
        }
      }
      if (bands->progress && !bands->progress(double(first + count) / double(layout.height))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return -1;
      }
      // libpng reads ahead by at most its buffer: what lies before that is done with.
      if (memory && bands->release && memory->pos > 65536) bands->release(0, memory->pos - 65536);
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return 0;
}


}  // namespace

int ReadPngPixels(std::FILE* file, const PngReadOptions& options, PngPixels& out) {
  std::vector<png_bytep> rows;
  return ReadFrame(file, nullptr, options, &out, &rows);
}

int ReadPngPixels(const uint8_t* data, uint64_t size, const PngReadOptions& options, PngPixels& out) {
  PngMemorySource src{data, size, 0};
  std::vector<png_bytep> rows;
  return ReadFrame(nullptr, &src, options, &out, &rows);
}

int ReadPngRows(const uint8_t* data, uint64_t size, const PngReadOptions& options, const PngRowBands& bands) {
  PngMemorySource src{data, size, 0};
  std::vector<png_bytep> rows;
  PngPixels band;
  return ReadFrame(nullptr, &src, options, &band, &rows, &bands);
}

int ReadPngImage(const std::string& path, VideoBuffer& buffer, bool strip16) {
  FILE* f = platform::OpenStreamForReading(path);
  if (!f) return -1;
  PngReadOptions options;
  options.maxSide = VideoBuffer::kMaxLoadSide;
  options.packing = true;
  options.packSwap = true;
  options.strip16 = strip16;
  options.checkDecoded = [](const PngLayout& l) { return l.depth != 8 || l.width < 2 || l.height < 2 ? -2 : 0; };
  PngPixels image;
  const int result = ReadPngPixels(f, options, image);
  std::fclose(f);
  if (result != 0) return result;

  VideoBuffer loaded;
  const PngLayout& layout = image.layout;
  if (loaded.Create(int(layout.width), int(layout.height)) != 0) return -1;
  const int w = int(layout.width), h = int(layout.height);
  const int channels = int(layout.rowBytes / layout.width);
  core::ParallelRows(0, h, w, [&](int i) {
    const png_byte* src = image.pixels.data() + size_t(i) * layout.rowBytes;
    const int y = h - 1 - i;
    for (int j = 0; j < w; ++j) {
      const png_byte* s = src + size_t(j) * channels;
      uint32_t colour = 0;
      switch (layout.colourType) {
        case PNG_COLOR_TYPE_GRAY: colour = 0xFF000000u + s[0] * 0x010101u; break;
        case PNG_COLOR_TYPE_RGB: colour = 0xFF000000u | s[0] | (s[1] << 8) | (s[2] << 16); break;
        case PNG_COLOR_TYPE_PALETTE:
          if (s[0] < image.palette.size()) {
            const PngPaletteEntry& p = image.palette[s[0]];
            colour = 0xFF000000u | p.red | (p.green << 8) | (uint32_t(p.blue) << 16);
          } else {
            colour = 0xFF000000u;
          }
          break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: colour = (uint32_t(s[1]) << 24) + s[0] * 0x010101u; break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
          colour = s[0] | (s[1] << 8) | (s[2] << 16) | (uint32_t(s[3]) << 24);
          break;
        default: break;
      }
      loaded.SetPixel(j, y, colour);
    }
  });
  buffer.Swap(loaded);
  return 0;
}
