// The PNG writer: rows filtered and deflated in bands on all cores, joined into one zlib stream.
//
// Each band is a raw deflate stream of its own (no history from the band before), ended with a
// sync flush - an empty stored block, so the next band starts on a byte boundary - except the last,
// ended with Z_FINISH. Put one after another behind a zlib header they are one valid deflate
// stream; the Adler-32 of the whole is the bands' checksums combined in order. The chunks (IHDR,
// one IDAT per band, IEND) are written here with their CRCs.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/ordered_work.h"
#include "core/parallel_rows.h"
#include "core/png_image.h"
#include "core/row_loop.h"
#include "core/video_buffer.h"
#include "platform/atomic_file.h"

namespace {

// Raw bytes a band aims at: small enough that a 4096-row image keeps every core busy, large
// enough that the per-band start-up and the lost match history cost little.
constexpr uint64_t kBandBytes = 256 * 1024;
// Writes of more raw bytes than this (about 3300 x 3300 RGB) show progress and can be cancelled.
constexpr uint64_t kProgressBytes = uint64_t(32) << 20;

// Chosen by measurement on 4096 x 4096 lit fractal textures, their colour ramps and 16-bit height
// fields: the fastest setting whose files stay within 25% of libpng's default output. The Up
// filter suits both (terrain rows resemble the row above); on 8-bit images run-length matching
// alone finds the runs of zero differences (files 2-4% over libpng's at a tenth of its time),
// while 16-bit heights need real matches (run-length files are up to 40% larger) and get the
// fastest level.
constexpr int kFilterUp = 2;
struct Compression {
  int level;
  int strategy;
};
Compression CompressionFor(int bitDepth) {
  return bitDepth == 16 ? Compression{1, Z_DEFAULT_STRATEGY} : Compression{1, Z_RLE};
}

struct Image {
  int height;
  size_t rowBytes;
  int bandRows;
  int bands;
  Compression compression;
  const std::function<void(int, uint8_t*)>* fillRow;
};

// One band's part of the IDAT data.
struct Band {
  std::vector<uint8_t> bytes;  // deflate output in the first `used` (band 0 starts with the zlib
  size_t used = 0;             // header); kept at its size from band to band, never shrunk
  uint32_t adler = 1;          // of the filtered rows
  uint64_t rawBytes = 0;
  uint32_t crc = 0;  // over "IDAT" and bytes
};

// A thread's deflate stream and row buffers, reused from band to band.
struct BandCoder {
  z_stream z{};
  bool ready = false;
  std::vector<uint8_t> previous, current, line;
  BandCoder() = default;
  BandCoder(const BandCoder&) = delete;
  BandCoder& operator=(const BandCoder&) = delete;
  ~BandCoder() {
    if (ready) deflateEnd(&z);
  }
};

const uint8_t kIdat[4] = {'I', 'D', 'A', 'T'};

// Deflates what z holds until the input is used and, for a flush, the output is complete; grows
// the band's buffer when it runs out.
bool Deflate(z_stream& z, std::vector<uint8_t>& out, size_t& used, int flush) {
  for (;;) {
    if (used == out.size()) out.resize(out.size() + out.size() / 2 + 4096);
    z.next_out = out.data() + used;
    z.avail_out = uInt(out.size() - used);
    const int rc = deflate(&z, flush);
    used = out.size() - z.avail_out;
    if (rc == Z_STREAM_END) return true;
    if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
    // Done when the input is used and deflate did not fill the buffer (nothing more is pending).
    if (z.avail_in == 0 && z.avail_out != 0) return flush != Z_FINISH;
  }
}

bool CompressBand(const Image& image, int band, BandCoder& coder, Band& out) {
  const int r0 = band * image.bandRows, r1 = std::min(image.height, r0 + image.bandRows);
  const size_t n = image.rowBytes;
  z_stream& z = coder.z;
  if (!coder.ready) {
    if (deflateInit2(&z, image.compression.level, Z_DEFLATED, -MAX_WBITS, 8, image.compression.strategy) != Z_OK)
      return false;
    coder.ready = true;
  } else if (deflateReset(&z) != Z_OK) {
    return false;
  }
  coder.previous.assign(n, 0);
  coder.current.resize(n);
  coder.line.resize(n + 1);
  out.rawBytes = uint64_t(r1 - r0) * (n + 1);
  // Room for the zlib header and trailer and the flush marker besides the bound.
  const size_t room = 2 + deflateBound(&z, uLong(out.rawBytes)) + 64;
  if (out.bytes.size() < room) out.bytes.resize(room);
  size_t used = 0;
  if (band == 0) {
    // CMF: deflate with a 32 KiB window; FLG: the fastest compression level, check bits.
    out.bytes[0] = 0x78;
    out.bytes[1] = 0x01;
    used = 2;
  }
  if (r0 > 0) (*image.fillRow)(r0 - 1, coder.previous.data());
  uint32_t adler = adler32(0, nullptr, 0);
  for (int r = r0; r < r1; ++r) {
    (*image.fillRow)(r, coder.current.data());
    uint8_t* line = coder.line.data();
    const uint8_t* __restrict cur = coder.current.data();
    const uint8_t* __restrict above = coder.previous.data();
    line[0] = kFilterUp;
    for (size_t i = 0; i < n; ++i) line[i + 1] = uint8_t(cur[i] - above[i]);
    adler = adler32(adler, line, uInt(n + 1));
    z.next_in = line;
    z.avail_in = uInt(n + 1);
    const int flush = r + 1 < r1 ? Z_NO_FLUSH : (band + 1 == image.bands ? Z_FINISH : Z_SYNC_FLUSH);
    if (!Deflate(z, out.bytes, used, flush)) return false;
    coder.previous.swap(coder.current);
  }
  out.used = used;
  out.adler = adler;
  out.crc = uint32_t(crc32(crc32(0, kIdat, 4), out.bytes.data(), uInt(used)));
  return true;
}

void PutBigEndian(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

bool WriteChunk(FILE* f, const char* type, const uint8_t* data, size_t size, uint32_t crc) {
  uint8_t head[8];
  PutBigEndian(head, uint32_t(size));
  std::memcpy(head + 4, type, 4);
  uint8_t tail[4];
  PutBigEndian(tail, crc);
  return std::fwrite(head, 1, 8, f) == 8 && (size == 0 || std::fwrite(data, 1, size, f) == size) &&
         std::fwrite(tail, 1, 4, f) == 4;
}

bool WriteChunk(FILE* f, const char* type, const uint8_t* data, size_t size) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  // crc32 of a null buffer is the initial value, not a continuation.
  if (size) crc = crc32(crc, data, uInt(size));
  return WriteChunk(f, type, data, size, uint32_t(crc));
}

// Compresses the bands on every core and writes them in order from the calling thread, which
// also reports to `progress` (when given) and polls for a cancel. 0, -1 failure, -2 cancel.
int WriteBands(FILE* f, const Image& image, core::RowLoop* progress) {
  const int threads = core::RowWorkers();
  const int window = 4 * threads;
  std::vector<BandCoder> coders(static_cast<size_t>(threads));
  std::vector<Band> slots(static_cast<size_t>(window));
  uint32_t adler = adler32(0, nullptr, 0);
  bool cancelled = false;
  const bool ok = core::RunInOrder(
      image.bands, threads, window,
      [&](int band, int worker) { return CompressBand(image, band, coders[size_t(worker)], slots[size_t(band % window)]); },
      [&](int band) {
        Band& slot = slots[size_t(band % window)];
        adler = uint32_t(adler32_combine(adler, slot.adler, z_off_t(slot.rawBytes)));
        uint32_t crc = slot.crc;
        size_t size = slot.used;
        if (band + 1 == image.bands) {
          if (slot.bytes.size() < size + 4) slot.bytes.resize(size + 4);
          PutBigEndian(slot.bytes.data() + size, adler);
          crc = uint32_t(crc32(crc, slot.bytes.data() + size, 4));
          size += 4;
        }
        if (!WriteChunk(f, "IDAT", slot.bytes.data(), size, crc)) return false;
        if (progress) cancelled = !progress->Step(int64_t(band) + 1, image.bands);
        return !cancelled;
      });
  if (cancelled) return -2;
  return ok ? 0 : -1;
}

}  // namespace

int WritePngRows(const std::string& path, int width, int height, int bitDepth, int colourType, size_t rowBytes,
                 const std::function<void(int, uint8_t*)>& fillRow, int bandRows) {
  if (width < 1 || height < 1 || rowBytes == 0 || (bitDepth != 8 && bitDepth != 16)) return -1;
  Image image;
  image.height = height;
  image.rowBytes = rowBytes;
  image.bandRows = bandRows > 0 ? bandRows : int(std::max<uint64_t>(1, kBandBytes / (rowBytes + 1)));
  image.bands = int((int64_t(height) + image.bandRows - 1) / image.bandRows);
  image.compression = CompressionFor(bitDepth);
  image.fillRow = &fillRow;

  platform::AtomicFile file;
  if (!file.Open(path)) return -1;
  FILE* f = file.Stream();
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t header[13];
  PutBigEndian(header, uint32_t(width));
  PutBigEndian(header + 4, uint32_t(height));
  header[8] = uint8_t(bitDepth);
  header[9] = uint8_t(colourType);
  header[10] = header[11] = header[12] = 0;  // deflate, adaptive filtering, no interlace
  if (std::fwrite(kSignature, 1, 8, f) != 8 || !WriteChunk(f, "IHDR", header, sizeof header)) return -1;

  const bool progress = uint64_t(height) * rowBytes > kProgressBytes;
  core::RowLoop loop("Writing PNG file", 10, progress);
  int rc = -1;
  try {
    rc = WriteBands(f, image, progress ? &loop : nullptr);
  } catch (const std::bad_alloc&) {
    rc = -1;
  }
  loop.End();
  if (rc != 0 || !WriteChunk(f, "IEND", nullptr, 0)) return -1;
  return file.Commit() ? 0 : -1;
}

int WritePngImage(const std::string& path, const VideoBuffer& buffer) {
  if (buffer.IsEmpty()) return -1;
  const int w = buffer.GetWidth(), h = buffer.GetHeight();
  return WritePngRows(path, w, h, 8, PNG_COLOR_TYPE_RGB, size_t(w) * 3, [&](int r, uint8_t* dst) {
    const uint8_t* src = buffer.GetRow(h - 1 - r);
    for (int x = 0; x < w; ++x, src += 4, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  });
}
