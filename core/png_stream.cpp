#include "core/png_stream.h"

#include <zlib.h>
#ifdef FERROW_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "core/parallel_rows.h"
#include "platform/png_limits.h"

namespace core {

// ---- the five filters ----------------------------------------------------------------------
//
// Sub, Average and Paeth feed each byte into the one bpp bytes further on, so a row is a chain of
// bpp interleaved sequences; the kernels take bpp as a constant for the usual sizes so that the
// chains stay in registers.

namespace {

template <size_t Bpp>
void SubBytes(const uint8_t* x, uint8_t* out, size_t from, size_t to, size_t bpp) {
  const size_t b = Bpp ? Bpp : bpp;
  size_t i = from;
  for (; i < std::min(to, b); ++i) out[i] = x[i];
  for (; i < to; ++i) out[i] = uint8_t(x[i] + out[i - b]);
}

void UpBytes(const uint8_t* x, const uint8_t* prior, uint8_t* out, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) out[i] = uint8_t(x[i] + prior[i]);
}

template <size_t Bpp>
void AverageBytes(const uint8_t* x, const uint8_t* prior, uint8_t* out, size_t from, size_t to, size_t bpp) {
  const size_t b = Bpp ? Bpp : bpp;
  size_t i = from;
  for (; i < std::min(to, b); ++i) out[i] = uint8_t(x[i] + (prior[i] >> 1));
  for (; i < to; ++i) out[i] = uint8_t(x[i] + ((unsigned(out[i - b]) + prior[i]) >> 1));
}

template <size_t Bpp>
void PaethBytes(const uint8_t* x, const uint8_t* prior, uint8_t* out, size_t from, size_t to, size_t bpp) {
  const size_t b = Bpp ? Bpp : bpp;
  size_t i = from;
  // Left of the first pixel a and c are 0, and the predictor is the byte above.
  for (; i < std::min(to, b); ++i) out[i] = uint8_t(x[i] + prior[i]);
  for (; i < to; ++i) {
    const int a = out[i - b], up = prior[i], c = prior[i - b];
    const int p = up - c, q = a - c;
    const int pa = std::abs(p), pb = std::abs(q), pc = std::abs(p + q);
    // Ties go to a, then to the byte above: the order the filter is defined with.
    int predictor = a, best = pa;
    if (pb < best) best = pb, predictor = up;
    if (pc < best) predictor = c;
    out[i] = uint8_t(x[i] + predictor);
  }
}

template <size_t Bpp>
bool UnfilterBytes(uint8_t type, const uint8_t* x, const uint8_t* prior, uint8_t* out, size_t from, size_t to, size_t bpp) {
  switch (type) {
    case 0:
      if (out != x) std::memcpy(out + from, x + from, to - from);
      return true;
    case 1: SubBytes<Bpp>(x, out, from, to, bpp); return true;
    case 2: UpBytes(x, prior, out, from, to); return true;
    case 3: AverageBytes<Bpp>(x, prior, out, from, to, bpp); return true;
    case 4: PaethBytes<Bpp>(x, prior, out, from, to, bpp); return true;
    default: return false;
  }
}

}  // namespace

bool UnfilterPngRow(uint8_t type, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t from, size_t to,
                    size_t bpp) {
  if (from >= to) return type <= 4;
  switch (bpp) {
    case 1: return UnfilterBytes<1>(type, row, prior, out, from, to, bpp);
    case 2: return UnfilterBytes<2>(type, row, prior, out, from, to, bpp);
    case 3: return UnfilterBytes<3>(type, row, prior, out, from, to, bpp);
    case 4: return UnfilterBytes<4>(type, row, prior, out, from, to, bpp);
    case 6: return UnfilterBytes<6>(type, row, prior, out, from, to, bpp);
    case 8: return UnfilterBytes<8>(type, row, prior, out, from, to, bpp);
    default: return UnfilterBytes<0>(type, row, prior, out, from, to, bpp);
  }
}

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// A chunk type of four letters, the first lower case.
bool IsAncillary(const uint8_t* type) {
  for (int k = 0; k < 4; ++k)
    if (!((type[k] >= 'A' && type[k] <= 'Z') || (type[k] >= 'a' && type[k] <= 'z'))) return false;
  return (type[0] & 0x20) != 0;
}

// ---- one zlib stream, inflated piece by piece ----------------------------------------------

class StreamInflater {
 public:
  enum Status { kMore, kEnd, kFault };

  StreamInflater() = default;
  StreamInflater(const StreamInflater&) = delete;
  StreamInflater& operator=(const StreamInflater&) = delete;
#ifdef FERROW_HAVE_ISAL
  bool Start() {
    state_.reset(new (std::nothrow) inflate_state);
    if (!state_) return false;
    isal_inflate_init(state_.get());
    state_->crc_flag = ISAL_ZLIB;  // the header read and the Adler-32 checked at the end
    return true;
  }
  Status Step(const uint8_t*& in, size_t& inLeft, uint8_t*& out, size_t& outLeft) {
    inflate_state& s = *state_;
    s.next_in = const_cast<uint8_t*>(in);
    s.avail_in = uint32_t(inLeft);
    s.next_out = out;
    s.avail_out = uint32_t(std::min<size_t>(outLeft, UINT32_MAX));
    const uint32_t room = s.avail_out;
    const int rc = isal_inflate(&s);
    in += inLeft - s.avail_in;
    inLeft = s.avail_in;
    out += room - s.avail_out;
    outLeft -= room - s.avail_out;
    // A bad checksum comes as ISAL_INCORRECT_CHECKSUM; a preset dictionary is refused as libpng refuses it.
    if (rc < 0 || rc == ISAL_NEED_DICT) return kFault;
    return s.block_state == ISAL_BLOCK_FINISH ? kEnd : kMore;
  }

 private:
  std::unique_ptr<inflate_state> state_;
#else
  ~StreamInflater() {
    if (ready_) inflateEnd(&z_);
  }
  bool Start() { return ready_ = inflateInit(&z_) == Z_OK; }
  Status Step(const uint8_t*& in, size_t& inLeft, uint8_t*& out, size_t& outLeft) {
    z_.next_in = const_cast<Bytef*>(in);
    z_.avail_in = uInt(inLeft);
    z_.next_out = out;
    z_.avail_out = uInt(std::min<size_t>(outLeft, UINT32_MAX));
    const uInt room = z_.avail_out;
    const int rc = inflate(&z_, Z_NO_FLUSH);
    in += inLeft - z_.avail_in;
    inLeft = z_.avail_in;
    out += room - z_.avail_out;
    outLeft -= room - z_.avail_out;
    if (rc == Z_STREAM_END) return kEnd;
    return rc == Z_OK || rc == Z_BUF_ERROR ? kMore : kFault;
  }

 private:
  z_stream z_{};
  bool ready_ = false;
#endif
};

struct Chunk {
  uint64_t offset = 0;  // the chunk's data; its type is the 4 bytes before, its CRC the 4 after
  uint32_t length = 0;
};

// A band of rows as inflated, filter bytes included.
struct Slot {
  std::vector<uint8_t> bytes;
  uint64_t inputEnd = 0;  // the source bytes before this offset were inflated by the band's end
  size_t chunksDone = 0;  // the chunks wholly inflated by then
};

// The bands between the inflating thread and the calling thread.
struct Ring {
  std::mutex mutex;
  std::condition_variable changed;
  int filled = 0;    // bands inflated (their slots: band % size)
  int freed = 0;     // bands unfiltered, their slots free again
  bool fault = false;  // the stream stopped: no further band comes
  bool whole = false;  // every band inflated and the stream ended exactly after the last
  bool stop = false;   // the calling thread wants no more
};

class StreamDecode {
 public:
  StreamDecode(const uint8_t* data, uint32_t height, size_t n, size_t bpp, const PngRowBands& bands)
      : data_(data), height_(height), n_(n), bpp_(bpp), bands_(bands) {}

  // false: stopped on a doubt or a fault.
  bool Run(std::vector<Chunk> chunks, int& code, uint32_t& handed);

 private:
  void Inflate();
  bool UnfilterBand(const uint8_t* filtered, uint32_t count);
  bool ChecksumsUpTo(size_t chunk);

  const uint8_t* data_;
  const uint32_t height_;
  const size_t n_, bpp_;
  const PngRowBands& bands_;
  std::vector<Chunk> chunks_;
  uint32_t bandRows_ = 0;
  int bandCount_ = 0;
  std::vector<Slot> slots_;
  Ring ring_;
  std::vector<uint8_t> packed_;  // the band unfiltered, rows n_ apart
  std::vector<uint8_t> above_;   // the unfiltered row above the band
  std::unique_ptr<std::atomic<size_t>[]> rowDone_;  // bytes of each band row unfiltered
  size_t checked_ = 0;           // chunks whose CRC has been checked
};

uint32_t BandSize(uint32_t bandRows, uint32_t height, int band) {
  return std::min<uint32_t>(bandRows, height - uint32_t(band) * bandRows);
}

void StreamDecode::Inflate() {
  StreamInflater inflater;
  size_t chunk = 0;
  const uint8_t* in = data_ + chunks_[0].offset;
  size_t inLeft = chunks_[0].length;
  bool ended = false;
  const auto fault = [&] {
    std::lock_guard<std::mutex> lock(ring_.mutex);
    ring_.fault = true;
    ring_.changed.notify_all();
  };
  // Fills [out, out + outLeft) from the stream, outLeft counting down to what is left unfilled;
  // kMore when it is full and the stream goes on.
  const auto fill = [&](uint8_t* out, size_t& outLeft) {
    while (outLeft > 0) {
      if (ended) return StreamInflater::kEnd;
      while (inLeft == 0 && chunk + 1 < chunks_.size()) {
        ++chunk;
        in = data_ + chunks_[chunk].offset;
        inLeft = chunks_[chunk].length;
      }
      const size_t inBefore = inLeft, outBefore = outLeft;
      const StreamInflater::Status status = inflater.Step(in, inLeft, out, outLeft);
      if (status == StreamInflater::kFault) return status;
      if (status == StreamInflater::kEnd) ended = true;
      // Nothing taken and nothing given: the chunks are used up before the stream's end.
      else if (inLeft == inBefore && outLeft == outBefore) return StreamInflater::kFault;
    }
    return ended ? StreamInflater::kEnd : StreamInflater::kMore;
  };
  if (!inflater.Start()) return fault();
  for (int band = 0; band < bandCount_; ++band) {
    {
      std::unique_lock<std::mutex> lock(ring_.mutex);
      ring_.changed.wait(lock, [&] { return ring_.stop || band - ring_.freed < int(slots_.size()); });
      if (ring_.stop) return;
    }
    Slot& slot = slots_[size_t(band) % slots_.size()];
    size_t left = size_t(BandSize(bandRows_, height_, band)) * (n_ + 1);
    const StreamInflater::Status status = fill(slot.bytes.data(), left);
    // The stream may end with the last band, never before it.
    if (status == StreamInflater::kFault || left != 0 || (status == StreamInflater::kEnd && band + 1 < bandCount_))
      return fault();
    slot.inputEnd = uint64_t(in - data_);
    slot.chunksDone = inLeft == 0 ? chunk + 1 : chunk;
    std::lock_guard<std::mutex> lock(ring_.mutex);
    ring_.filled = band + 1;
    ring_.changed.notify_all();
  }
  // The rows are all there: the stream must end now, with not a byte more, at the end of its
  // last chunk.
  uint8_t spare[64];
  size_t spareLeft = sizeof spare;
  if (fill(spare, spareLeft) != StreamInflater::kEnd || spareLeft != sizeof spare || inLeft != 0) return fault();
  for (size_t k = chunk + 1; k < chunks_.size(); ++k)
    if (chunks_[k].length != 0) return fault();
  std::lock_guard<std::mutex> lock(ring_.mutex);
  ring_.whole = true;
  ring_.changed.notify_all();
}

// Unfilters a band into packed_ on the row workers: each takes the next row not taken and follows
// the row above it (already taken, so never waiting on a row that nobody works on) a few
// kilobytes behind. false for a bad filter type.
bool StreamDecode::UnfilterBand(const uint8_t* filtered, uint32_t count) {
  for (uint32_t r = 0; r < count; ++r)
    if (filtered[size_t(r) * (n_ + 1)] > 4) return false;
  const size_t piece = std::max<size_t>(4096, bpp_);
  for (uint32_t r = 0; r < count; ++r) rowDone_[r].store(0, std::memory_order_relaxed);
  std::atomic<uint32_t> next{0};
  const int wanted = std::min<int>({RowWorkers(), int(count), 6});
  ParallelRows(0, wanted, int64_t(n_) * count / wanted, [&](int) {
    for (uint32_t r = next.fetch_add(1); r < count; r = next.fetch_add(1)) {
      const uint8_t* line = filtered + size_t(r) * (n_ + 1);
      const uint8_t type = line[0];
      const uint8_t* prior = r == 0 ? above_.data() : packed_.data() + size_t(r - 1) * n_;
      uint8_t* out = packed_.data() + size_t(r) * n_;
      // None and Sub read nothing of the row above.
      const bool follows = r > 0 && type >= 2;
      for (size_t from = 0; from < n_; from += piece) {
        const size_t to = std::min(n_, from + piece);
        if (follows) {
          for (int spins = 0; rowDone_[r - 1].load(std::memory_order_acquire) < to; ++spins)
            if (spins > 64) std::this_thread::yield();
        }
        UnfilterPngRow(type, line + 1, prior, out, from, to, bpp_);
        rowDone_[r].store(to, std::memory_order_release);
      }
    }
  });
  std::memcpy(above_.data(), packed_.data() + size_t(count - 1) * n_, n_);
  return true;
}

bool StreamDecode::ChecksumsUpTo(size_t chunk) {
  for (; checked_ < chunk; ++checked_) {
    const Chunk& c = chunks_[checked_];
    const uint8_t* typed = data_ + c.offset - 4;
    if (uint32_t(crc32(0, typed, uInt(c.length) + 4)) != BigEndian32(data_ + c.offset + c.length)) return false;
  }
  return true;
}

bool StreamDecode::Run(std::vector<Chunk> chunks, int& code, uint32_t& handed) {
  handed = 0;
  code = 0;
  chunks_ = std::move(chunks);
  // Bands of about 4 MB, three of them in the ring.
  bandRows_ = uint32_t(std::clamp<uint64_t>((uint64_t(4) << 20) / (n_ + 1), 1, height_));
  bandCount_ = int((uint64_t(height_) + bandRows_ - 1) / bandRows_);
  try {
    slots_.resize(size_t(std::min(bandCount_, 3)));
    for (Slot& s : slots_) s.bytes.resize(size_t(bandRows_) * (n_ + 1));
    packed_.resize(size_t(bandRows_) * n_);
    above_.assign(n_, 0);
    rowDone_.reset(new std::atomic<size_t>[bandRows_]);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::thread inflating;
  try {
    inflating = std::thread([this] { Inflate(); });
  } catch (const std::system_error&) {
    return false;
  }
  // However the calling side leaves, the inflating thread stops and is joined first.
  struct Join {
    Ring& ring;
    std::thread& thread;
    ~Join() {
      {
        std::lock_guard<std::mutex> lock(ring.mutex);
        ring.stop = true;
        ring.changed.notify_all();
      }
      thread.join();
    }
  } join{ring_, inflating};

  uint64_t released = 0;
  for (int band = 0; band < bandCount_; ++band) {
    {
      std::unique_lock<std::mutex> lock(ring_.mutex);
      ring_.changed.wait(lock, [&] { return ring_.filled > band || ring_.fault; });
      if (ring_.filled <= band) return false;
    }
    const Slot& slot = slots_[size_t(band) % slots_.size()];
    const uint32_t count = BandSize(bandRows_, height_, band);
    if (!UnfilterBand(slot.bytes.data(), count)) return false;
    const uint64_t inputEnd = slot.inputEnd;
    const size_t chunksDone = slot.chunksDone;
    {
      std::lock_guard<std::mutex> lock(ring_.mutex);
      ring_.freed = band + 1;
      ring_.changed.notify_all();
    }
    if (!ChecksumsUpTo(chunksDone)) return false;
    code = bands_.rows(uint32_t(band) * bandRows_, count, packed_.data());
    if (code != 0) return true;
    handed += count;
    if (bands_.release && inputEnd > released) {
      bands_.release(released, inputEnd - released);
      released = inputEnd;
    }
    if (bands_.progress && !bands_.progress(double(handed) / double(height_))) {
      code = -1;
      return true;
    }
  }
  {
    std::unique_lock<std::mutex> lock(ring_.mutex);
    ring_.changed.wait(lock, [&] { return ring_.whole || ring_.fault; });
    if (!ring_.whole) return false;
  }
  return ChecksumsUpTo(chunks_.size());
}

}  // namespace

bool ReadPngStream(const uint8_t* data, uint64_t size, uint32_t height, size_t rowBytes, size_t bpp,
                   const PngRowBands& bands, int& code, uint32_t& handed) {
  handed = 0;
  code = 0;
  if (height == 0 || rowBytes == 0 || bpp == 0 || size < 8) return false;
  // The chunks: any before the image data (libpng has read them), the IDATs one after another,
  // then ancillary chunks and an empty IEND. libpng would only warn about an ancillary chunk
  // after the image data, whatever is wrong with it; any other chunk there, or a chunk larger
  // than libpng takes, leaves the file to libpng.
  const uint64_t factor = uint64_t(rowBytes) + 1;
  uint64_t limit = uint64_t(height) * factor;
  limit += 6 + 5 * (limit / std::min<uint64_t>(factor, 32566) + 1);
  limit = std::min<uint64_t>(limit, 0x7FFFFFFFu);
  std::vector<Chunk> chunks;
  uint64_t at = 8;
  bool afterData = false;
  for (bool ended = false; !ended;) {
    if (size - at < 12) return false;
    const uint64_t length = BigEndian32(data + at);
    if (length > 0x7FFFFFFFu || size - at - 12 < length) return false;
    if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
      // Image data resumed after another chunk is not part of the stream for libpng.
      if (length > limit || afterData) return false;
      try {
        chunks.push_back({at + 8, uint32_t(length)});
      } catch (const std::bad_alloc&) {
        return false;
      }
    } else if (!chunks.empty()) {
      afterData = true;
      if (std::memcmp(data + at + 4, "IEND", 4) == 0) {
        if (length != 0 || BigEndian32(data + at + 8) != uint32_t(crc32(0, data + at + 4, 4))) return false;
        ended = true;
      } else if (!IsAncillary(data + at + 4) || length > platform::kPngChunkMallocMax) {
        return false;
      }
    }
    at += 12 + length;
  }
  // The zlib header, whole in the first chunk: deflate with the 32 KB window and no preset
  // dictionary (libpng takes smaller windows at their word, which an inflater over bands cannot).
  const Chunk& first = chunks.front();
  if (first.length < 2) return false;
  const uint8_t cmf = data[first.offset], flg = data[first.offset + 1];
  if (cmf != 0x78 || (uint32_t(cmf) * 256 + flg) % 31 != 0 || (flg & 0x20)) return false;
  StreamDecode decode(data, height, rowBytes, bpp, bands);
  return decode.Run(std::move(chunks), code, handed);
}

}  // namespace core
