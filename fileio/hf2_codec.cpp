#include "fileio/hf2_codec.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>

#include "core/ordered_work.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "fileio/height_grid.h"
#include "platform/atomic_file.h"
#include "platform/read_guard.h"

namespace {

// Internal stream kind for bytes in memory; HF2Open never makes one.
constexpr int kHF2Memory = 2;

// Deflate never expands input by more than about 1032 to 1; this bounds what a gzip stream of
// a given size can hold, so a compressed file cannot make the reader allocate without limit.
constexpr uint64_t kDeflateMaxRatio = 1032;
constexpr uint64_t kUnknownSize = std::numeric_limits<uint64_t>::max();

int g_byteSwap = 0;
HF2IOHooks g_hooks;

uint64_t SatMul(uint64_t a, uint64_t b) {
  if (a != 0 && b > kUnknownSize / a) return kUnknownSize;
  return a * b;
}
uint64_t SatAdd(uint64_t a, uint64_t b) { return (b > kUnknownSize - a) ? kUnknownSize : a + b; }

// ---- byte order ------------------------------------------------------------------------------
// Numbers are little-endian on disk unless the process-wide swap flag asks for the reverse.
uint16_t GetU16(const uint8_t* p) {
  return g_byteSwap ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}
uint32_t GetU32(const uint8_t* p) {
  if (g_byteSwap) return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
float GetF32(const uint8_t* p) {
  uint32_t u = GetU32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
void PutU16(uint8_t* p, uint16_t v) {
  if (g_byteSwap) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
  } else {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
  }
}
void PutU32(uint8_t* p, uint32_t v) {
  if (g_byteSwap) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
  } else {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
  }
}
void PutF32(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutU32(p, u);
}

// Truncation toward zero that stays defined for values outside int32 (and NaN, which gives 0).
int32_t TruncToInt32(float f) {
  if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (f >= -2147483648.0f) return int32_t(f);
  return f < 0 ? std::numeric_limits<int32_t>::min() : 0;
}

void CopyName(char* dst, size_t size, const char* src) {
  std::memset(dst, 0, size);
  if (src) std::memcpy(dst, src, std::min(std::strlen(src), size - 1));
}

}  // namespace

// ---- stream ----------------------------------------------------------------------------------
// A stream owns what it opened: its file, gzip handle or inflater is released once, by
// CloseHandles, which HF2Close and the destructor both call; so every path that gives a stream up
// (a failed open, a closed stream, an early return holding an OwnedStream) frees it through
// unique_ptr alone.
struct HF2Stream {
  int kind = kHF2Plain;
  bool writing = false;
  FILE* file = nullptr;
  gzFile gz = nullptr;
  void* hooked = nullptr;  // the handle of a replaced open
  uint64_t sourceSize = kUnknownSize;  // bytes of the file or memory behind the stream
  uint64_t position = 0;               // bytes moved so far (uncompressed)

  const uint8_t* mem = nullptr;
  uint64_t memPos = 0;  // bytes of `mem` consumed
  bool inflating = false;
  bool inflateDone = false;
  z_stream z{};

  HF2Stream() = default;
  HF2Stream(const HF2Stream&) = delete;
  HF2Stream& operator=(const HF2Stream&) = delete;
  ~HF2Stream() { CloseHandles(); }

  // Closes the handle and ends the inflater: the close function's result (0 when it worked or
  // there was nothing to close).
  int CloseHandles();
};

namespace {
// The handle the replaceable functions receive: the replaced open's, or the FILE* or gzFile.
void* Handle(HF2Stream* s) {
  if (s->hooked) return s->hooked;
  return s->file ? static_cast<void*>(s->file) : static_cast<void*>(s->gz);
}

std::unique_ptr<HF2Stream> NewStream() { return std::unique_ptr<HF2Stream>(new (std::nothrow) HF2Stream); }
}  // namespace

int HF2Stream::CloseHandles() {
  int rc = 0;
  if (g_hooks.close && kind != kHF2Memory && (hooked || file || gz)) {
    rc = g_hooks.close(Handle(this), kind);
  } else if (file) {
    rc = std::fclose(file);
  } else if (gz) {
    rc = gzclose(gz);
  }
  hooked = nullptr;
  file = nullptr;
  gz = nullptr;
  if (inflating) inflateEnd(&z);
  inflating = false;
  return rc;
}

const char* HF2ErrorText(int code) {
  switch (code) {
    case -1: return "Cannot open file";
    case -2: return "Write failed";
    case -3: return "Read failed";
    case -4: return "Cannot allocate buffer";
    case -5: return "Invalid parameter";
    case -6: return "Invalid handle";
    case -7: return "Invalid format ID";
    case -8: return "Invalid precision";
    case -9: return "Invalid map size";
    case -10: return "Invalid tile size";
    case -11: return "Invalid extended header";
    case -12: return "Error writing header";
    case -13: return "Error writign extended header";
    default: return nullptr;
  }
}

HF2IOHooks& HF2GetIOHooks() { return g_hooks; }

HF2Stream* HF2Open(const char* path, int kind, const char* mode) {
  if (!path || !mode || (kind != kHF2Plain && kind != kHF2Gzip)) return nullptr;
  std::unique_ptr<HF2Stream> s = NewStream();
  if (!s) return nullptr;
  s->kind = kind;
  s->writing = std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr;
  if (g_hooks.open) {
    s->hooked = g_hooks.open(path, kind, mode);
    if (!s->hooked) return nullptr;
    // Entries left empty use the kind's standard function on the replaced handle.
    if (kind == kHF2Plain)
      s->file = static_cast<FILE*>(s->hooked);
    else
      s->gz = static_cast<gzFile>(s->hooked);
    return s.release();
  }
  if (!s->writing) {
    // Opened without blocking and refused unless it is a regular file, whose size then bounds
    // everything the header may claim.
    const int fd = platform::OpenForReading(path);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      if (fd >= 0) ::close(fd);
      return nullptr;
    }
    s->sourceSize = uint64_t(st.st_size);
    if (kind == kHF2Plain) {
      s->file = ::fdopen(fd, mode);
      if (s->file) std::setvbuf(s->file, nullptr, _IOFBF, 1 << 20);
    } else {
      s->gz = gzdopen(fd, mode);
      if (s->gz) gzbuffer(s->gz, 1 << 18);
    }
    if (!s->file && !s->gz) {
      ::close(fd);
      return nullptr;
    }
    return s.release();
  }
  if (kind == kHF2Plain) {
    s->file = std::fopen(path, mode);
    if (s->file) std::setvbuf(s->file, nullptr, _IOFBF, 1 << 20);
  } else {
    s->gz = gzopen(path, mode);
    if (s->gz) gzbuffer(s->gz, 1 << 18);
  }
  if (!s->file && !s->gz) return nullptr;
  return s.release();
}

HF2Stream* HF2OpenMemory(const void* data, uint64_t size) {
  if (!data && size) return nullptr;
  std::unique_ptr<HF2Stream> s = NewStream();
  if (!s) return nullptr;
  s->kind = kHF2Memory;
  s->mem = static_cast<const uint8_t*>(data);
  s->sourceSize = size;
  if (size >= 2 && s->mem[0] == 0x1f && s->mem[1] == 0x8b) {
    if (inflateInit2(&s->z, 16 + MAX_WBITS) != Z_OK) return nullptr;
    s->inflating = true;
  }
  return s.release();
}

int HF2Close(HF2Stream* stream) {
  if (!stream) return kHF2InvalidHandle;
  const std::unique_ptr<HF2Stream> owned(stream);
  const int rc = owned->CloseHandles();
  // A read stream closed part-way through gzip data reports an incomplete stream; only a
  // failing flush of written data matters.
  return (owned->writing && rc != 0) ? kHF2WriteFailed : 0;
}

namespace {

// A stream closed however the scope that holds it is left.
struct StreamCloser {
  void operator()(HF2Stream* s) const { HF2Close(s); }
};
using OwnedStream = std::unique_ptr<HF2Stream, StreamCloser>;

// Closes a written stream: false when its last bytes could not be flushed.
bool CloseWritten(OwnedStream& s) { return HF2Close(s.release()) == 0; }

}  // namespace

namespace {

int64_t ReadMemory(HF2Stream* s, uint8_t* buffer, uint64_t length) {
  if (!s->inflating) {
    uint64_t left = s->sourceSize - s->memPos;
    uint64_t n = std::min(left, length);
    if (n) std::memcpy(buffer, s->mem + s->memPos, n);
    s->memPos += n;
    return int64_t(n);
  }
  uint64_t done = 0;
  while (done < length && !s->inflateDone) {
    uint64_t inLeft = s->sourceSize - s->memPos;
    s->z.next_in = const_cast<Bytef*>(s->mem + s->memPos);
    s->z.avail_in = uInt(std::min<uint64_t>(inLeft, 1u << 30));
    s->z.next_out = buffer + done;
    s->z.avail_out = uInt(std::min<uint64_t>(length - done, 1u << 30));
    uInt inBefore = s->z.avail_in, outBefore = s->z.avail_out;
    int rc = inflate(&s->z, Z_NO_FLUSH);
    s->memPos += inBefore - s->z.avail_in;
    done += outBefore - s->z.avail_out;
    if (rc == Z_STREAM_END) {
      // Members may follow one another; anything else after a member is ignored.
      uint64_t rest = s->sourceSize - s->memPos;
      if (rest >= 2 && s->mem[s->memPos] == 0x1f && s->mem[s->memPos + 1] == 0x8b)
        inflateReset(&s->z);
      else
        s->inflateDone = true;
    } else if (rc != Z_OK) {
      // Corrupt or truncated data: what came out so far stands, and the stream ends here.
      if (rc != Z_BUF_ERROR || s->z.avail_in == 0) s->inflateDone = true;
      if (outBefore == s->z.avail_out) break;
    }
  }
  return int64_t(done);
}

}  // namespace

int64_t HF2Read(HF2Stream* stream, void* buffer, uint64_t length) {
  if (!stream || (!buffer && length)) return kHF2InvalidHandle;
  if (length == 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t got = 0;
  if (g_hooks.read && stream->kind != kHF2Memory) {
    got = g_hooks.read(Handle(stream), stream->kind, buffer, length);
    if (got < 0) return kHF2ReadFailed;
  } else if (stream->kind == kHF2Memory) {
    got = ReadMemory(stream, out, length);
  } else if (stream->kind == kHF2Plain) {
    if (!stream->file) return kHF2InvalidHandle;
    got = int64_t(std::fread(out, 1, length, stream->file));
    if (got == 0 && std::ferror(stream->file)) return kHF2ReadFailed;
  } else if (stream->kind == kHF2Gzip) {
    if (!stream->gz) return kHF2InvalidHandle;
    while (uint64_t(got) < length) {
      unsigned chunk = unsigned(std::min<uint64_t>(length - got, 1u << 30));
      int n = gzread(stream->gz, out + got, chunk);
      if (n < 0) return got ? got : int64_t(kHF2ReadFailed);
      if (n == 0) break;
      got += n;
    }
  } else {
    return kHF2InvalidFormat;
  }
  stream->position += uint64_t(got);
  return got;
}

int64_t HF2Write(HF2Stream* stream, const void* buffer, uint64_t length) {
  if (!stream || (!buffer && length)) return kHF2InvalidHandle;
  if (length == 0) return 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  int64_t put = 0;
  if (g_hooks.write && stream->kind != kHF2Memory) {
    put = g_hooks.write(Handle(stream), stream->kind, buffer, length);
    if (put < 0) return kHF2WriteFailed;
  } else if (stream->kind == kHF2Plain) {
    if (!stream->file) return kHF2InvalidHandle;
    put = int64_t(std::fwrite(in, 1, length, stream->file));
  } else if (stream->kind == kHF2Gzip) {
    if (!stream->gz) return kHF2InvalidHandle;
    while (uint64_t(put) < length) {
      unsigned chunk = unsigned(std::min<uint64_t>(length - put, 1u << 30));
      int n = gzwrite(stream->gz, in + put, chunk);
      if (n <= 0) break;
      put += n;
    }
  } else if (stream->kind == kHF2Memory) {
    return kHF2WriteFailed;
  } else {
    return kHF2InvalidFormat;
  }
  stream->position += uint64_t(put);
  return put;
}

uint64_t HF2StreamMaxRemaining(const HF2Stream* s) {
  if (!s || s->sourceSize == kUnknownSize) return kUnknownSize;
  if (s->kind == kHF2Memory && !s->inflating) return s->sourceSize - s->memPos;
  if (s->kind == kHF2Plain) return s->sourceSize > s->position ? s->sourceSize - s->position : 0;
  // gzip: a plain file read through gzip passes through unchanged, so the deflate bound (which
  // is larger) covers both; 64 bytes of slack for the gzip framing.
  uint64_t total = SatAdd(SatMul(s->sourceSize, kDeflateMaxRatio), 64);
  return total > s->position ? total - s->position : 0;
}

void* HF2Alloc(uint64_t bytes) {
  if (g_hooks.alloc) return g_hooks.alloc(bytes);
  if (bytes == 0 || bytes > std::numeric_limits<size_t>::max()) return nullptr;
  return std::calloc(size_t(bytes), 1);
}
void HF2Copy(void* dst, const void* src, uint64_t bytes) {
  if (g_hooks.copy) {
    g_hooks.copy(dst, src, bytes);
    return;
  }
  if (bytes) std::memcpy(dst, src, size_t(bytes));
}
void HF2Free(void* p) {
  if (g_hooks.free)
    g_hooks.free(p);
  else
    std::free(p);
}

int HF2SetByteSwap(int swap) {
  if (swap != 0 && swap != 1) return kHF2InvalidParameter;
  g_byteSwap = swap;
  return 0;
}
int HF2GetByteSwap() { return g_byteSwap; }

int HF2ByteSwap(void* address, uint64_t length) {
  if (!address) return kHF2InvalidHandle;
  if (length == 0) return kHF2InvalidParameter;
  auto* p = static_cast<uint8_t*>(address);
  std::reverse(p, p + length);
  return 0;
}

// ---- header and blocks -----------------------------------------------------------------------
int HF2HeaderInit(HF2Header& header, uint32_t width, uint32_t height, uint16_t tileSize,
                  float vertPrecision, float horizScale, uint32_t blockCount) {
  HF2HeaderReset(header);
  header.version = 0;
  header.width = width;
  header.height = height;
  header.tileSize = tileSize;
  header.vertPrecision = vertPrecision;
  header.horizScale = horizScale;
  try {
    header.blocks.resize(blockCount);
  } catch (const std::bad_alloc&) {
    return kHF2NoMemory;
  } catch (const std::length_error&) {
    return kHF2InvalidParameter;
  }
  return 0;
}

void HF2HeaderReset(HF2Header& header) { header = HF2Header{}; }

void HF2ExtBlockReset(HF2ExtBlock& block) { block = HF2ExtBlock{}; }

int HF2ExtBlockSet(HF2ExtBlock& block, const char* type, const char* name, uint32_t length,
                   const void* data) {
  HF2ExtBlockReset(block);
  if ((type && std::strlen(type) > 3) || (name && std::strlen(name) > 15))
    return kHF2InvalidParameter;
  if (length && !data) return kHF2InvalidParameter;
  CopyName(block.type, sizeof block.type, type);
  CopyName(block.name, sizeof block.name, name);
  try {
    const auto* p = static_cast<const uint8_t*>(data);
    if (length) block.data.assign(p, p + length);
  } catch (const std::bad_alloc&) {
    return kHF2NoMemory;
  }
  block.length = length;
  return 0;
}

int HF2HeaderSetExtBlock(HF2Header& header, uint32_t index, const char* type, const char* name,
                         uint32_t length, const void* data) {
  if (index >= header.blocks.size()) return kHF2InvalidParameter;
  return HF2ExtBlockSet(header.blocks[index], type, name, length, data);
}

const HF2ExtBlock* HF2FindExtBlock(const HF2Header& header, const char* name) {
  for (const auto& b : header.blocks)
    if (std::strncmp(b.name, name, sizeof b.name) == 0) return &b;
  return nullptr;
}

int64_t HF2EncodeExtHeader(HF2Header& header, std::vector<uint8_t>& packed) {
  packed.clear();
  uint64_t total = 0;
  for (const auto& b : header.blocks) total += kHF2BlockHeadBytes + uint64_t(b.data.size());
  if (total == 0 || total > std::numeric_limits<uint32_t>::max()) return kHF2InvalidExtHeader;
  try {
    packed.resize(size_t(total));
  } catch (const std::bad_alloc&) {
    return kHF2NoMemory;
  }
  uint8_t* p = packed.data();
  for (const auto& b : header.blocks) {
    std::memcpy(p, b.type, 4);
    p[3] = 0;
    std::memcpy(p + 4, b.name, 16);
    p[19] = 0;
    // The length written is the data actually held, so a block can never claim bytes it lacks.
    PutU32(p + 20, uint32_t(b.data.size()));
    if (!b.data.empty()) std::memcpy(p + 24, b.data.data(), b.data.size());
    p += kHF2BlockHeadBytes + b.data.size();
  }
  header.extHeaderLength = uint32_t(total);
  return int64_t(total);
}

int HF2DecodeExtHeader(HF2Header& header, std::span<const uint8_t> buffer) {
  header.blocks.clear();
  uint64_t size = std::min<uint64_t>(header.extHeaderLength, buffer.size());
  if (size != header.extHeaderLength) return kHF2InvalidExtHeader;
  // First pass: count, and make sure every block lies inside the buffer.
  uint64_t count = 0;
  for (uint64_t pos = 0; pos < size; ++count) {
    if (size - pos < kHF2BlockHeadBytes) return kHF2InvalidExtHeader;
    uint64_t len = GetU32(buffer.data() + pos + 20);
    if (len > size - pos - kHF2BlockHeadBytes) return kHF2InvalidExtHeader;
    pos += kHF2BlockHeadBytes + len;
  }
  try {
    header.blocks.resize(size_t(count));
    uint64_t pos = 0;
    for (auto& b : header.blocks) {
      const uint8_t* p = buffer.data() + pos;
      std::memcpy(b.type, p, 4);
      b.type[3] = 0;
      std::memcpy(b.name, p + 4, 16);
      b.name[15] = 0;
      b.length = GetU32(p + 20);
      b.data.assign(p + 24, p + 24 + b.length);
      pos += kHF2BlockHeadBytes + b.length;
    }
  } catch (const std::bad_alloc&) {
    header.blocks.clear();
    return kHF2NoMemory;
  }
  return int(std::min<uint64_t>(count, std::numeric_limits<int>::max()));
}

int HF2WriteHeader(HF2Stream* stream, HF2Header& header) {
  if (!stream) return kHF2HeaderWriteFailed;
  std::vector<uint8_t> ext;
  if (!header.blocks.empty()) {
    int64_t rc = HF2EncodeExtHeader(header, ext);
    if (rc < 0) return int(rc);
  } else {
    header.extHeaderLength = 0;
  }
  uint8_t h[kHF2HeaderBytes] = {'H', 'F', '2', 0};
  PutU16(h + 4, header.version);
  PutU32(h + 6, header.width);
  PutU32(h + 10, header.height);
  PutU16(h + 14, header.tileSize);
  PutF32(h + 16, header.vertPrecision);
  PutF32(h + 20, header.horizScale);
  PutU32(h + 24, header.extHeaderLength);
  if (HF2Write(stream, h, kHF2HeaderBytes) != kHF2HeaderBytes) return kHF2HeaderWriteFailed;
  if (!ext.empty() && HF2Write(stream, ext.data(), ext.size()) != int64_t(ext.size()))
    return kHF2ExtHeaderWriteFailed;
  return 0;
}

namespace {

// Sets *why (when given) and returns `code`.
int Explain(std::string* why, std::string text, int code) {
  if (why) *why = std::move(text);
  return code;
}

std::string SizeText(uint64_t w, uint64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

// HF2ReadHeader, with the reason of a refusal in *why.
int ReadHeaderExplained(HF2Stream* stream, HF2Header& header, std::string* why) {
  HF2HeaderReset(header);
  if (!stream) return kHF2ReadFailed;
  uint8_t h[kHF2HeaderBytes];
  const int64_t got = HF2Read(stream, h, kHF2HeaderBytes);
  if (got != kHF2HeaderBytes)
    return Explain(why, got < 0 ? "the header cannot be read" :
                   "the file ends after " + std::to_string(got) + " bytes, inside the 28-byte header",
                   kHF2ReadFailed);
  if (h[0] != 'H' || h[1] != 'F' || h[2] != '2')
    return Explain(why, "the file does not start with \"HF2\"", kHF2InvalidFormat);
  HF2Header r;
  r.version = GetU16(h + 4);
  r.width = GetU32(h + 6);
  r.height = GetU32(h + 10);
  r.tileSize = GetU16(h + 14);
  r.vertPrecision = GetF32(h + 16);
  r.horizScale = GetF32(h + 20);
  r.extHeaderLength = GetU32(h + 24);
  if (r.extHeaderLength) {
    const std::string past = "the extended header of " + std::to_string(r.extHeaderLength) +
                             " bytes runs past the end of the file";
    if (r.extHeaderLength > HF2StreamMaxRemaining(stream)) return Explain(why, past, kHF2ReadFailed);
    std::vector<uint8_t> ext;
    try {
      ext.resize(r.extHeaderLength);
    } catch (const std::bad_alloc&) {
      return Explain(why, "not enough memory for the extended header", kHF2NoMemory);
    }
    if (HF2Read(stream, ext.data(), ext.size()) != int64_t(ext.size())) return Explain(why, past, kHF2ReadFailed);
    int rc = HF2DecodeExtHeader(r, ext);
    if (rc == kHF2NoMemory) return Explain(why, "not enough memory for the extended header", rc);
    if (rc < 0)
      return Explain(why, "the blocks of the extended header do not fill its " + std::to_string(r.extHeaderLength) +
                     " bytes", rc);
  }
  if (r.width < 1 || r.width > kHF2MaxSide || r.height < 1 || r.height > kHF2MaxSide)
    return Explain(why, "a map of " + SizeText(r.width, r.height) + " samples (each side must be 1 to " +
                   std::to_string(kHF2MaxSide) + ")", kHF2InvalidMapSize);
  if (r.tileSize == 0) return Explain(why, "a tile size of 0", kHF2InvalidTileSize);
  header = std::move(r);
  return 0;
}

}  // namespace

int HF2ReadHeader(HF2Stream* stream, HF2Header& header) { return ReadHeaderExplained(stream, header, nullptr); }

int HF2ReadHeaderFromFile(const char* path, HF2Header& header) {
  HF2HeaderReset(header);
  const OwnedStream s(HF2Open(path, kHF2Gzip, "rb"));
  if (!s) return kHF2CannotOpen;
  return HF2ReadHeader(s.get(), header) < 0 ? kHF2ReadFailed : 0;
}

// ---- tiles -----------------------------------------------------------------------------------
uint64_t HF2TilesX(const HF2Header& h) {
  return h.tileSize ? (uint64_t(h.width) + h.tileSize - 1) / h.tileSize : 0;
}
uint64_t HF2TilesY(const HF2Header& h) {
  return h.tileSize ? (uint64_t(h.height) + h.tileSize - 1) / h.tileSize : 0;
}
uint64_t HF2MinTileBytes(const HF2Header& h) {
  uint64_t ntx = HF2TilesX(h), nty = HF2TilesY(h);
  // Per tile 8 bytes of scale and offset; per row of a tile a depth byte and a 4-byte first
  // value; at least one byte for each further sample.
  return 8 * ntx * nty + uint64_t(h.height) * (uint64_t(h.width) + 4 * ntx);
}

namespace {

struct TileRect {
  uint32_t x0, y0, w, h;
};

bool TileBounds(const HF2Header& h, uint32_t tx, uint32_t ty, TileRect& r) {
  if (h.tileSize == 0 || tx >= HF2TilesX(h) || ty >= HF2TilesY(h)) return false;
  uint64_t x0 = uint64_t(tx) * h.tileSize, y0 = uint64_t(ty) * h.tileSize;
  r.x0 = uint32_t(x0);
  r.y0 = uint32_t(y0);
  r.w = uint32_t(std::min<uint64_t>(h.tileSize, h.width - x0));
  r.h = uint32_t(std::min<uint64_t>(h.tileSize, h.height - y0));
  return true;
}

// The integers a tile row is quantised to: the quantisation step keeps every q within this
// bound, so deltas fit in 32 bits whatever the tile's range.
constexpr float kMaxSteps = 1073741824.0f;  // 2^30

// Encodes one row of a tile into `dst` (room for 5 + 4 x (tw - 1) bytes) and returns the bytes
// used; `q` is scratch for tw integers. Values arrive by copy so the loops keep them in registers.
// `lo` and `hi` are the tile's finite range: no finite height lies outside it, so only the
// non-finite ones change: +inf is written as the tile's highest height, -inf and NaN as its
// lowest (a NaN reads back as the tile's lowest finite height, 0 in a tile with none), so the
// file holds numbers only and reads back.
uint32_t EncodeRow(const float* row, uint32_t tw, float offset, float scale, float lo, float hi,
                   int32_t* q, uint8_t* dst) {
  for (uint32_t x = 0; x < tw; ++x) {
    float v = row[x];
    v = v > hi ? hi : v;
    v = v >= lo ? v : lo;  // -inf and NaN
    q[x] = TruncToInt32((v - offset) / scale);
  }
  // The largest delta magnitude picks the width of this row's deltas.
  int64_t maxDelta = 0;
  for (uint32_t x = 1; x < tw; ++x) {
    int64_t d = int64_t(q[x]) - q[x - 1];
    maxDelta = std::max(maxDelta, d < 0 ? -d : d);
  }
  const int depth = maxDelta <= 127 ? 1 : (maxDelta <= 32767 ? 2 : 4);
  dst[0] = uint8_t(depth);
  PutU32(dst + 1, uint32_t(q[0]));
  uint8_t* p = dst + 5;
  if (depth == 1) {
    for (uint32_t x = 1; x < tw; ++x) *p++ = uint8_t(uint32_t(q[x]) - uint32_t(q[x - 1]));
  } else if (depth == 2) {
    for (uint32_t x = 1; x < tw; ++x, p += 2)
      PutU16(p, uint16_t(uint32_t(q[x]) - uint32_t(q[x - 1])));
  } else {
    for (uint32_t x = 1; x < tw; ++x, p += 4) PutU32(p, uint32_t(q[x]) - uint32_t(q[x - 1]));
  }
  return uint32_t(p - dst);
}

// The quantisation of one tile: q = (h - offset) / scale, for heights clamped to the tile's
// finite range lo..hi.
struct TileQuantiser {
  float scale;
  float offset;
  float lo, hi;
};

// The lowest and highest finite height of a run of rows.
struct HeightRange {
  float lo, hi;
};

constexpr float kMaxFinite = std::numeric_limits<float>::max();

// The range a tile's fold starts from: empty (lo above hi) until a finite height is met.
constexpr HeightRange kNoHeights{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

// Folds rows y0..y1-1 (tw samples from rowOf(y)) into `range`. Only finite heights count, and a
// value replaces the running bound only when strictly beyond it, so NaNs and infinities are
// passed over and of equal values (+0 and -0) the first met stays. Folding in pieces from
// kNoHeights and merging the pieces' ranges in order by the same rule (MergeRange) gives the
// bits of one fold over all rows.
template <typename RowOf>
void FoldRange(RowOf rowOf, uint32_t tw, uint32_t y0, uint32_t y1, HeightRange& range) {
  float mn = range.lo, mx = range.hi;
  for (uint32_t y = y0; y < y1; ++y) {
    const float* row = rowOf(y);
    // Four independent lanes with conditional selects: no branch to mispredict and no single
    // dependency chain; the lanes merge in a fixed order.
    float lo[4] = {mn, mn, mn, mn}, hi[4] = {mx, mx, mx, mx};
    uint32_t x = 0;
    for (; x + 4 <= tw; x += 4)
      for (int k = 0; k < 4; ++k) {
        const float v = row[x + k];
        lo[k] = v < lo[k] && v >= -kMaxFinite ? v : lo[k];
        hi[k] = v > hi[k] && v <= kMaxFinite ? v : hi[k];
      }
    for (; x < tw; ++x) {
      const float v = row[x];
      lo[0] = v < lo[0] && v >= -kMaxFinite ? v : lo[0];
      hi[0] = v > hi[0] && v <= kMaxFinite ? v : hi[0];
    }
    for (int k = 0; k < 4; ++k) {
      mn = lo[k] < mn ? lo[k] : mn;
      mx = hi[k] > mx ? hi[k] : mx;
    }
  }
  range = {mn, mx};
}

void MergeRange(HeightRange& range, const HeightRange& piece) {
  range.lo = piece.lo < range.lo ? piece.lo : range.lo;
  range.hi = piece.hi > range.hi ? piece.hi : range.hi;
}

// The quantiser of a tile whose heights fold (from kNoHeights) to `range`: the range in steps of
// the precision. A tile without a finite height gets the range 0..0.
TileQuantiser QuantiserFor(const HeightRange& range, float precision) {
  const bool empty = !(range.lo <= range.hi);
  const float mn = empty ? 0.0f : range.lo, mx = empty ? 0.0f : range.hi;
  float span = mx - mn;
  float steps = span / precision + 1.0f;
  // A range too wide for 32-bit integers at this precision is quantised more coarsely rather
  // than wrapped.
  if (!(steps <= kMaxSteps)) steps = kMaxSteps;
  float scale = span / steps;
  if (!(scale > 0.0f)) scale = 1.0f;
  return {scale, mn, mn, mx};
}

// The quantiser of the tw x th tile whose row y starts at rowOf(y), scanned row by row.
template <typename RowOf>
TileQuantiser QuantiserOf(RowOf rowOf, uint32_t tw, uint32_t th, float precision) {
  HeightRange range = kNoHeights;
  FoldRange(rowOf, tw, 0, th, range);
  return QuantiserFor(range, precision);
}

// The longest a tile row of tw samples can encode to.
uint64_t RowSlotBytes(uint32_t tw) { return 5 + 4 * uint64_t(tw - 1); }

void PutTileHead(uint8_t* p, const TileQuantiser& q) {
  PutF32(p, q.scale);
  PutF32(p + 4, q.offset);
}

// Buffers of the tile encoder, kept from one tile to the next of a map.
struct TileScratch {
  std::vector<uint8_t> bytes;  // the encoded tile, its first `used` bytes
  uint64_t used = 0;
  std::vector<int32_t> quantised;
};

// Encodes rows y0..y1-1 of a tile tw wide whose row y starts at rowOf(y) into scratch.bytes,
// after the tile's head when `head` is set. The buffer grows as the rows need (from one byte a
// delta), so it holds about what the rows encode to.
template <typename RowOf>
void EncodeTileRows(RowOf rowOf, uint32_t tw, uint32_t y0, uint32_t y1, const TileQuantiser& q, bool head,
                    TileScratch& scratch) {
  std::vector<uint8_t>& out = scratch.bytes;
  const uint64_t slot = RowSlotBytes(tw), least = (head ? 8 : 0) + (y1 - y0) * (5 + uint64_t(tw - 1));
  if (out.size() < least) out.resize(least);
  uint64_t used = 0;
  if (head) {
    PutTileHead(out.data(), q);
    used = 8;
  }
  scratch.quantised.resize(tw);
  for (uint32_t y = y0; y < y1; ++y) {
    if (out.size() < used + slot) out.resize(std::max(used + slot, uint64_t(out.size()) * 3 / 2));
    used += EncodeRow(rowOf(y), tw, q.offset, q.scale, q.lo, q.hi, scratch.quantised.data(), out.data() + used);
  }
  scratch.used = used;
}

// Encodes the tw x th tile whose row y starts at rowOf(y) into scratch.bytes.
template <typename RowOf>
void EncodeTile(RowOf rowOf, uint32_t tw, uint32_t th, float precision, TileScratch& scratch) {
  EncodeTileRows(rowOf, tw, 0, th, QuantiserOf(rowOf, tw, th, precision), true, scratch);
}

int WriteTileFrom(HF2Stream* stream, const HF2Header& h, uint32_t tx, uint32_t ty,
                  const float* base, uint64_t stride, TileScratch& scratch) {
  TileRect r;
  if (!TileBounds(h, tx, ty, r)) return kHF2InvalidParameter;
  try {
    EncodeTile([&](uint32_t y) { return base + y * stride; }, r.w, r.h, h.vertPrecision, scratch);
  } catch (const std::bad_alloc&) {
    return kHF2NoMemory;
  }
  if (HF2Write(stream, scratch.bytes.data(), scratch.used) != int64_t(scratch.used))
    return kHF2WriteFailed;
  return 0;
}

// Decodes one tile into rows `stride` apart starting at `base`; `scratch` holds a row's deltas.
// A refusal says what is wrong with the tile in *why ("is cut short"), when given.
int ReadTileTo(HF2Stream* stream, const HF2Header& h, uint32_t tx, uint32_t ty, float* base,
               uint64_t stride, std::vector<uint8_t>& scratch, std::string* why = nullptr) {
  TileRect r;
  if (!TileBounds(h, tx, ty, r)) return kHF2InvalidParameter;
  const char* kCutShort = "is cut short";
  uint8_t head[8];
  if (HF2Read(stream, head, 8) != 8) return Explain(why, kCutShort, kHF2ReadFailed);
  const float scale = GetF32(head), offset = GetF32(head + 4);
  // A scale or offset that is not a number would turn every height of the tile into one.
  if (!std::isfinite(scale) || !std::isfinite(offset))
    return Explain(why, "has a scale or offset that is not a finite number", kHF2ReadFailed);
  scratch.resize(4 * uint64_t(r.w));
  for (uint32_t y = 0; y < r.h; ++y) {
    float* out = base + uint64_t(y) * stride;
    uint8_t rh[5];
    if (HF2Read(stream, rh, 5) != 5) return Explain(why, kCutShort, kHF2ReadFailed);
    const int depth = rh[0];
    if (depth != 1 && depth != 2 && depth != 4)
      return Explain(why, "has a row of " + std::to_string(depth) + "-byte deltas (1, 2 or 4 expected)",
                     kHF2ReadFailed);
    uint32_t q = GetU32(rh + 1);
    out[0] = float(int32_t(q)) * scale + offset;
    uint64_t n = uint64_t(r.w - 1) * depth;
    if (n == 0) continue;
    if (HF2Read(stream, scratch.data(), n) != int64_t(n)) return Explain(why, kCutShort, kHF2ReadFailed);
    const uint8_t* p = scratch.data();
    // Running sums wrap as unsigned so a hostile file cannot overflow a signed integer.
    if (depth == 1) {
      for (uint32_t x = 1; x < r.w; ++x) {
        q += uint32_t(int32_t(int8_t(p[x - 1])));
        out[x] = float(int32_t(q)) * scale + offset;
      }
    } else if (depth == 2) {
      for (uint32_t x = 1; x < r.w; ++x) {
        q += uint32_t(int32_t(int16_t(GetU16(p + 2 * (x - 1)))));
        out[x] = float(int32_t(q)) * scale + offset;
      }
    } else {
      for (uint32_t x = 1; x < r.w; ++x) {
        q += GetU32(p + 4 * (x - 1));
        out[x] = float(int32_t(q)) * scale + offset;
      }
    }
  }
  return 0;
}

uint64_t MapSamples(const HF2Header& h) { return uint64_t(h.width) * h.height; }

// One tile of a whole map (already checked to hold width x height samples).
int WriteMapTile(HF2Stream* s, const HF2Header& h, uint64_t tx, uint64_t ty, const float* map,
                 TileScratch& scratch) {
  TileRect r;
  if (!TileBounds(h, uint32_t(tx), uint32_t(ty), r)) return kHF2InvalidParameter;
  return WriteTileFrom(s, h, uint32_t(tx), uint32_t(ty), map + uint64_t(r.y0) * h.width + r.x0,
                       h.width, scratch);
}

}  // namespace

int HF2WriteTileFromMap(HF2Stream* stream, const HF2Header& header, uint32_t tx, uint32_t ty,
                        std::span<const float> map) {
  if (!stream || map.size() < MapSamples(header) || map.empty()) return kHF2InvalidHandle;
  TileRect r;
  if (!TileBounds(header, tx, ty, r)) return kHF2InvalidParameter;
  TileScratch scratch;
  return WriteTileFrom(stream, header, tx, ty, map.data() + uint64_t(r.y0) * header.width + r.x0,
                       header.width, scratch);
}

int HF2WriteTile(HF2Stream* stream, const HF2Header& header, uint32_t tx, uint32_t ty,
                 std::span<const float> tile) {
  uint64_t t = header.tileSize;
  if (!stream || tile.empty() || tile.size() < t * t) return kHF2InvalidHandle;
  TileScratch scratch;
  return WriteTileFrom(stream, header, tx, ty, tile.data(), t, scratch);
}

int HF2ReadTileIntoMap(HF2Stream* stream, const HF2Header& header, uint32_t tx, uint32_t ty,
                       std::span<float> map) {
  if (!stream || map.size() < MapSamples(header) || map.empty()) return kHF2InvalidHandle;
  TileRect r;
  if (!TileBounds(header, tx, ty, r)) return kHF2ReadFailed;
  std::vector<uint8_t> scratch;
  try {
    return ReadTileTo(stream, header, tx, ty, map.data() + uint64_t(r.y0) * header.width + r.x0,
                      header.width, scratch);
  } catch (const std::bad_alloc&) {
    return kHF2NoMemory;
  }
}

int HF2ReadTile(HF2Stream* stream, const HF2Header& header, uint32_t tx, uint32_t ty,
                std::span<float> tile) {
  uint64_t t = header.tileSize;
  if (!stream || tile.empty() || tile.size() < t * t) return kHF2InvalidHandle;
  std::vector<uint8_t> scratch;
  try {
    return ReadTileTo(stream, header, tx, ty, tile.data(), t, scratch);
  } catch (const std::bad_alloc&) {
    return kHF2NoMemory;
  }
}

// ---- whole maps ------------------------------------------------------------------------------
namespace {

// Decodes every tile in tile order into `map` (width x height, already checked). `beforeTile`
// and `afterTile` (index, count) run around each tile; a non-zero result stops the load and
// becomes its result.
template <typename Before, typename After>
int DecodeAllTiles(HF2Stream* s, const HF2Header& h, std::span<float> map, Before beforeTile,
                   After afterTile, std::string* why = nullptr) {
  const uint64_t ntx = HF2TilesX(h), nty = HF2TilesY(h), n = ntx * nty;
  std::vector<uint8_t> scratch;
  uint64_t index = 0;
  for (uint64_t ty = 0; ty < nty; ++ty) {
    for (uint64_t tx = 0; tx < ntx; ++tx, ++index) {
      int stop = beforeTile(index, n);
      if (stop) return stop;
      TileRect r{};
      TileBounds(h, uint32_t(tx), uint32_t(ty), r);
      std::string wrong;
      int rc = ReadTileTo(s, h, uint32_t(tx), uint32_t(ty),
                          map.data() + uint64_t(r.y0) * h.width + r.x0, h.width, scratch, &wrong);
      if (rc < 0)
        return Explain(why, "tile " + std::to_string(index + 1) + " of " + std::to_string(n) + " " + wrong, rc);
      stop = afterTile(index, n);
      if (stop) return stop;
    }
  }
  return 0;
}

int NoTileHook(uint64_t, uint64_t) { return 0; }

// Checks that the stream can hold the tiles the header promises, before anything is allocated.
bool TilesFit(const HF2Stream* s, const HF2Header& h, std::string* why = nullptr) {
  const uint64_t needed = HF2MinTileBytes(h);
  if (needed <= HF2StreamMaxRemaining(s)) return true;
  Explain(why, "the header's " + SizeText(h.width, h.height) + " samples in tiles of " + std::to_string(h.tileSize) +
          " need at least " + std::to_string(needed) + " bytes, more than the file holds", 0);
  return false;
}


// Keeps the reason a write failed (errno after the failing call), for the message that names the
// file: the stream is written by name, beside the atomic write's own stream.
void NoteWriteFailure() { platform::AtomicFile::RecordWriteError(errno ? errno : EIO); }

}  // namespace

int HF2SaveMap(const char* path, int kind, HF2Header& header, std::span<const float> map,
               HF2ProgressFn progress, void* user) {
  if (kind != kHF2Plain && kind != kHF2Gzip) return kHF2InvalidFormat;
  if (!(header.vertPrecision > 0.0f)) return kHF2InvalidPrecision;
  if (header.tileSize < 8) return kHF2InvalidTileSize;
  if (header.width == 0 || header.height == 0) return kHF2InvalidMapSize;
  if (map.size() < MapSamples(header)) return kHF2InvalidHandle;
  // Whole or not at all: the tiles go to a temporary that replaces the target once complete.
  platform::AtomicFile file;
  if (!path || !file.Open(path)) return kHF2CannotOpen;
  OwnedStream s(HF2Open(file.TempPath().c_str(), kind, "wb"));
  if (!s) return kHF2CannotOpen;
  int rc = HF2WriteHeader(s.get(), header) < 0 ? kHF2WriteFailed : 0;
  const uint64_t ntx = HF2TilesX(header), nty = HF2TilesY(header), n = ntx * nty;
  TileScratch scratch;
  uint64_t index = 0;
  for (uint64_t ty = 0; rc == 0 && ty < nty; ++ty) {
    for (uint64_t tx = 0; rc == 0 && tx < ntx; ++tx, ++index) {
      if (progress) progress(float(index + 1) / float(n), user);
      rc = WriteMapTile(s.get(), header, tx, ty, map.data(), scratch);
    }
  }
  if (rc == kHF2WriteFailed) NoteWriteFailure();
  if (!CloseWritten(s) && rc == 0) {
    NoteWriteFailure();
    rc = kHF2WriteFailed;
  }
  if (rc == 0 && !file.Commit()) rc = kHF2WriteFailed;
  return rc;
}

int HF2LoadMapInto(const char* path, HF2Header& header, std::span<float> map,
                   HF2ProgressFn progress, void* user) {
  if (map.empty()) return kHF2InvalidHandle;
  HF2HeaderReset(header);
  OwnedStream s(HF2Open(path, kHF2Gzip, "rb"));
  if (!s) return kHF2CannotOpen;
  int rc = HF2ReadHeader(s.get(), header);
  if (rc == 0 && MapSamples(header) > map.size()) rc = kHF2InvalidMapSize;
  if (rc == 0 && !TilesFit(s.get(), header)) rc = kHF2ReadFailed;
  if (rc == 0) {
    rc = DecodeAllTiles(s.get(), header, map, [&](uint64_t i, uint64_t n) {
      return progress ? progress(float(i + 1) / float(n), user) : 0;
    }, NoTileHook);
  }
  return rc;
}

int HF2LoadMap(const char* path, HF2Header& header, std::vector<float>& map,
               HF2ProgressFn progress, void* user) {
  map.clear();
  HF2HeaderReset(header);
  OwnedStream s(HF2Open(path, kHF2Gzip, "rb"));
  if (!s) return kHF2CannotOpen;
  int rc = HF2ReadHeader(s.get(), header);
  if (rc == 0 && !TilesFit(s.get(), header)) rc = kHF2ReadFailed;
  if (rc == 0) {
    try {
      map.resize(size_t(MapSamples(header)));
    } catch (const std::bad_alloc&) {
      rc = kHF2NoMemory;
    }
  }
  if (rc == 0) {
    rc = DecodeAllTiles(s.get(), header, map, [&](uint64_t i, uint64_t n) {
      return progress ? progress(float(i + 1) / float(n), user) : 0;
    }, NoTileHook);
  }
  if (rc != 0) {
    HF2HeaderReset(header);
    std::vector<float>().swap(map);
  }
  return rc;
}

// ---- the surface reader and writer -----------------------------------------------------------
namespace {

// Reads the header, takes the width x height destination from `place` (null: no memory) and
// decodes every tile into it with progress ("Reading HF file") and cancel. A refusal gives its
// reason as the read problem (SetReadProblem), which the file road adds to its message.
int ReadMapFrom(OwnedStream s, HF2Header& header, const std::function<float*(const HF2Header&)>& place,
                int* codecCode) {
  int dummy = 0;
  int& detail = codecCode ? *codecCode : dummy;
  detail = 0;
  std::string why;
  int rc = ReadHeaderExplained(s.get(), header, &why);
  if (rc < 0) {
    detail = rc;
    FileOperations::SetReadProblem(why);
    return -2;
  }
  if (!TilesFit(s.get(), header, &why)) {
    detail = kHF2ReadFailed;
    FileOperations::SetReadProblem(why);
    return -3;
  }
  float* map = nullptr;
  try {
    map = place(header);
  } catch (const std::bad_alloc&) {
    map = nullptr;
  }
  if (!map) {
    detail = kHF2NoMemory;
    FileOperations::SetReadProblem("not enough memory for " + SizeText(header.width, header.height) + " samples");
    return -4;
  }

  core::RowLoop loop("Reading HF file", 10);
  bool cancelled = false;
  try {
    rc = DecodeAllTiles(s.get(), header, std::span<float>(map, size_t(MapSamples(header))), NoTileHook,
                        [&](uint64_t i, uint64_t n) {
      if (loop.Step(int64_t(i), int64_t(n))) return 0;
      cancelled = true;
      return -10;
    }, &why);
  } catch (const std::bad_alloc&) {
    rc = kHF2NoMemory;
    why = "not enough memory to decode the tiles";
  }
  loop.End();
  s.reset();
  if (cancelled) return -10;
  if (rc < 0) {
    detail = rc;
    FileOperations::SetReadProblem(why);
    return rc == kHF2NoMemory ? -4 : -3;
  }
  return 0;
}

int ReadGridFrom(OwnedStream s, Hf2Grid& grid, int* codecCode, uint64_t laterBytesPerSample) {
  HF2Header header;
  Hf2Grid scratch;
  const int rc = ReadMapFrom(std::move(s), header, [&](const HF2Header& h) -> float* {
    if (!platform::CheckMemoryFor(MapSamples(h) * (sizeof(float) + laterBytesPerSample))) return nullptr;
    scratch.samples.resize(size_t(MapSamples(h)));
    return scratch.samples.data();
  }, codecCode);
  if (rc != 0) return rc;
  scratch.width = int(header.width);
  scratch.height = int(header.height);
  scratch.vertPrecision = header.vertPrecision;
  scratch.horizScale = header.horizScale;
  scratch.blocks = std::move(header.blocks);
  grid = std::move(scratch);
  return 0;
}

// The stream of a surface read, or null with the open's failure noted.
OwnedStream OpenForRead(HF2Stream* opened, int* codecCode) {
  if (codecCode) *codecCode = opened ? 0 : kHF2CannotOpen;
  if (!opened) FileOperations::SetReadProblem("the file cannot be opened");
  return OwnedStream(opened);
}

}  // namespace

int HF2ReadGrid(const char* path, int kind, Hf2Grid& grid, int* codecCode, uint64_t laterBytesPerSample) {
  OwnedStream s = OpenForRead(HF2Open(path, kind, "rb"), codecCode);
  return s ? ReadGridFrom(std::move(s), grid, codecCode, laterBytesPerSample) : -1;
}

int HF2ReadMapInto(const char* path, int kind, const std::function<float*(const HF2Header&)>& place,
                   int* codecCode) {
  OwnedStream s = OpenForRead(HF2Open(path, kind, "rb"), codecCode);
  HF2Header header;
  return s ? ReadMapFrom(std::move(s), header, place, codecCode) : -1;
}

int HF2ReadGridFromMemory(const void* data, uint64_t size, Hf2Grid& grid, int* codecCode,
                          uint64_t laterBytesPerSample) {
  OwnedStream s = OpenForRead(HF2OpenMemory(data, size), codecCode);
  return s ? ReadGridFrom(std::move(s), grid, codecCode, laterBytesPerSample) : -1;
}

uint16_t HF2ChooseTileSize(uint32_t width, uint32_t height) {
  uint32_t side = std::min(width, height);
  // At least 8: smaller tiles are refused by the map writer and by other programs' readers.
  uint32_t t = 8;
  while (t < side && t < 1024) t <<= 1;
  return uint16_t(t);
}

int HF2WriteGrid(const char* path, int kind, const Hf2Grid& grid) {
  if (grid.width < 1 || grid.height < 1 ||
      grid.samples.size() != uint64_t(grid.width) * uint64_t(grid.height))
    return -7;
  std::vector<const float*> rows;
  try {
    rows.resize(size_t(grid.height));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = grid.samples.data() + y * size_t(grid.width);
  return HF2WriteRows(path, kind, grid.width, grid.height, rows.data());
}

int HF2WriteRows(const char* path, int kind, int width, int height, const float* const* rows) {
  if (!rows || width < 1 || height < 1 || uint32_t(width) > kHF2MaxSide || uint32_t(height) > kHF2MaxSide)
    return -7;
  const uint32_t w = uint32_t(width), h = uint32_t(height);
  HF2Header header;
  if (HF2HeaderInit(header, w, h, HF2ChooseTileSize(w, h), 0.01f, 1.0f, 2) < 0) return -1;
  static const char kAppName[] = "Ferrow";
  if (HF2HeaderSetExtBlock(header, 0, "txt", "app-name", sizeof kAppName, kAppName) < 0) return -2;
  uint8_t precis[4];
  {
    const float relPrecision = 0.01f;
    uint32_t u;
    std::memcpy(&u, &relPrecision, 4);
    for (int i = 0; i < 4; ++i) precis[i] = uint8_t(u >> (8 * i));
  }
  if (HF2HeaderSetExtBlock(header, 1, "bin", "precis-rel", 4, precis) < 0) return -3;

  // The file is written as a temporary beside the target and renamed over it only when complete.
  platform::AtomicFile file;
  if (!path || !file.Open(path)) return -4;
  OwnedStream s(HF2Open(file.TempPath().c_str(), kind, "wb"));
  if (!s) return -4;
  if (HF2WriteHeader(s.get(), header) < 0) {
    NoteWriteFailure();
    return -5;
  }
  core::RowLoop loop("Save HF File", 10);
  // Tile row by tile row: the tiles are cut into pieces of kPieceRows rows, whose ranges are found
  // on every core and merged into each tile's quantiser; then the pieces are encoded on every core
  // straight from the rows and written in file order (tile by tile), a few per thread held until
  // their turn.
  constexpr uint32_t kPieceRows = 64;
  struct Piece {
    uint32_t tx, y0, y1;
  };
  const uint64_t ntx = HF2TilesX(header), nty = HF2TilesY(header), n = ntx * nty;
  const int threads = core::RowWorkers();
  const int window = 4 * threads;
  std::vector<Piece> pieces;
  std::vector<HeightRange> ranges;
  std::vector<TileQuantiser> quantisers;
  std::vector<TileScratch> slots;
  int result = 0;
  bool complete = true;
  try {
    slots.resize(size_t(window));
    quantisers.resize(ntx);
  } catch (const std::bad_alloc&) {
    complete = false;
  }
  for (uint32_t ty = 0; complete && result == 0 && ty < nty; ++ty) {
    TileRect first;
    TileBounds(header, 0, ty, first);
    try {
      pieces.clear();
      for (uint32_t tx = 0; tx < ntx; ++tx)
        for (uint32_t y = 0; y < first.h; y += kPieceRows) pieces.push_back({tx, y, std::min(first.h, y + kPieceRows)});
      ranges.resize(pieces.size());
    } catch (const std::bad_alloc&) {
      complete = false;
      break;
    }
    auto rowsOf = [&](uint32_t tx) {
      const uint64_t x0 = uint64_t(tx) * header.tileSize;
      return [rows, x0, y0 = first.y0](uint32_t y) { return rows[y0 + y] + x0; };
    };
    auto widthOf = [&](uint32_t tx) { return uint32_t(std::min<uint64_t>(header.tileSize, w - uint64_t(tx) * header.tileSize)); };
    core::ParallelRows(0, int(pieces.size()), int64_t(kPieceRows) * header.tileSize, [&](int i) {
      const Piece& p = pieces[size_t(i)];
      ranges[size_t(i)] = kNoHeights;
      FoldRange(rowsOf(p.tx), widthOf(p.tx), p.y0, p.y1, ranges[size_t(i)]);
    });
    // Each tile's pieces merge in order.
    HeightRange range = kNoHeights;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const uint32_t tx = pieces[i].tx;
      if (pieces[i].y0 == 0) range = kNoHeights;
      MergeRange(range, ranges[i]);
      if (pieces[i].y1 == first.h) quantisers[tx] = QuantiserFor(range, header.vertPrecision);
    }
    complete = core::RunInOrder(
        int(pieces.size()), threads, window,
        [&](int index, int) {
          const Piece& p = pieces[size_t(index)];
          EncodeTileRows(rowsOf(p.tx), widthOf(p.tx), p.y0, p.y1, quantisers[p.tx], p.y0 == 0,
                         slots[size_t(index % window)]);
          return true;
        },
        [&](int index) {
          const TileScratch& piece = slots[size_t(index % window)];
          if (HF2Write(s.get(), piece.bytes.data(), piece.used) != int64_t(piece.used)) {
            NoteWriteFailure();
            result = -6;
          }
          // Progress and the cancel poll after each whole tile.
          const Piece& p = pieces[size_t(index)];
          if (p.y1 == first.h && !loop.Step(int64_t(uint64_t(ty) * ntx + p.tx), int64_t(n))) result = -10;
          return result == 0;
        });
  }
  // A tile that could not be encoded (no memory) stops the run before its turn.
  if (result == 0 && !complete) result = -6;
  if (!CloseWritten(s) && result == 0) {
    NoteWriteFailure();
    result = -6;
  }
  loop.End();
  if (result == 0 && !file.Commit()) result = -6;
  return result;
}
