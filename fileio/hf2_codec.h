// The HF2 height-field codec (and HFZ, the same byte stream inside a gzip file).
//
// An HF2 file is a 28-byte little-endian header, an extended header of named blocks, then the
// map cut into square tiles of T x T samples. Each tile stores a float scale and offset and, row
// by row, a 32-bit first value followed by 1-, 2- or 4-byte deltas; a sample is
// q x scale + offset in single precision, so heights survive to within the vertical precision
// (in height units, usually metres) while gentle rows cost one byte per sample.
//
// Orientation: row 0 of the file is the first row written and is the south edge, the same as
// row 0 of a Ferrow surface, so no flip happens anywhere in this codec. Grids here are row-major
// float arrays, row 0 first.
//
// Ownership: an HF2Header owns its blocks and their data; an HF2Stream is owned by the caller
// from HF2Open until HF2Close. Everything read from a file is checked against the bytes the
// file can hold and against the surface limits (1..149999 samples per side) before memory is
// allocated for it. The grid-level readers decode into a scratch grid and hand it over only on
// success; every writer writes whole or not at all (a failed write leaves the old file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// ---- codes -----------------------------------------------------------------------------------
enum HF2Code : int {
  kHF2Ok = 0,
  kHF2CannotOpen = -1,
  kHF2WriteFailed = -2,
  kHF2ReadFailed = -3,
  kHF2NoMemory = -4,
  kHF2InvalidParameter = -5,
  kHF2InvalidHandle = -6,
  kHF2InvalidFormat = -7,
  kHF2InvalidPrecision = -8,
  kHF2InvalidMapSize = -9,
  kHF2InvalidTileSize = -10,
  kHF2InvalidExtHeader = -11,
  kHF2HeaderWriteFailed = -12,
  kHF2ExtHeaderWriteFailed = -13,
};

// The text of a codec code, or null for a code the codec does not use.
const char* HF2ErrorText(int code);

// The largest side a surface accepts; the reader refuses larger maps before allocating.
inline constexpr uint32_t kHF2MaxSide = 149999;

// ---- stream and memory -----------------------------------------------------------------------
enum HF2StreamKind : int { kHF2Plain = 0, kHF2Gzip = 1 };

struct HF2Stream;

// Replacements for the stream and memory functions of file streams; an empty entry means the
// standard one. The read, write and close entries receive the stream's handle: the FILE* or
// gzFile, or whatever a replaced open returned (which must then suit every empty entry).
struct HF2IOHooks {
  void* (*open)(const char* path, int kind, const char* mode) = nullptr;
  int64_t (*read)(void* handle, int kind, void* buffer, uint64_t length) = nullptr;
  int64_t (*write)(void* handle, int kind, const void* buffer, uint64_t length) = nullptr;
  int (*close)(void* handle, int kind) = nullptr;
  void* (*alloc)(uint64_t bytes) = nullptr;  // must return zeroed memory
  void (*copy)(void* dst, const void* src, uint64_t bytes) = nullptr;
  void (*free)(void* p) = nullptr;
};
// The process-wide table (every entry empty unless a caller, such as a test, fills it).
HF2IOHooks& HF2GetIOHooks();

// Opens a file: kind 0 plain, kind 1 through gzip (which also reads uncompressed data). Mode is
// an fopen mode ("rb", "wb"). Null on failure or for any other kind.
HF2Stream* HF2Open(const char* path, int kind, const char* mode);
// A read-only stream over bytes in memory (not copied; they must outlive the stream). Bytes
// that start with the gzip signature are inflated on the fly, anything else is read as is.
HF2Stream* HF2OpenMemory(const void* data, uint64_t size);
// Closes and frees the stream: 0, or -2 when flushing or closing failed.
int HF2Close(HF2Stream* stream);
// Bytes moved (short at end of data), 0 for length 0, -6 for a null stream or a null buffer with
// a non-zero length, -7 for an unknown kind, -3 / -2 for a failing read / write.
int64_t HF2Read(HF2Stream* stream, void* buffer, uint64_t length);
int64_t HF2Write(HF2Stream* stream, const void* buffer, uint64_t length);
// An upper bound on the bytes still to be read from the stream (exact for plain files and
// plain memory; for gzip data the most that deflate can expand the rest of the input to).
uint64_t HF2StreamMaxRemaining(const HF2Stream* stream);

void* HF2Alloc(uint64_t bytes);  // zeroed; null on failure
void HF2Copy(void* dst, const void* src, uint64_t bytes);
void HF2Free(void* p);

// Byte swapping of every multi-byte number read or written (0 at start: files little-endian).
int HF2SetByteSwap(int swap);  // 0, or -5 for a value other than 0 and 1
int HF2GetByteSwap();
int HF2ByteSwap(void* address, uint64_t length);  // reverses in place; -6 null, -5 length 0

// ---- header and blocks -----------------------------------------------------------------------
struct HF2ExtBlock {
  char type[4] = {};   // at most 3 characters, zero-terminated
  char name[16] = {};  // at most 15 characters, zero-terminated
  uint32_t length = 0;
  std::vector<uint8_t> data;  // length bytes
};

struct HF2Header {
  uint16_t version = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t tileSize = 256;
  float horizScale = 1.0f;
  float vertPrecision = 0.01f;
  uint32_t extHeaderLength = 0;
  std::vector<HF2ExtBlock> blocks;
};

inline constexpr int kHF2HeaderBytes = 28;
inline constexpr int kHF2BlockHeadBytes = 24;  // type, name, length

int HF2HeaderInit(HF2Header& header, uint32_t width, uint32_t height, uint16_t tileSize,
                  float vertPrecision, float horizScale, uint32_t blockCount);
void HF2HeaderReset(HF2Header& header);
int HF2ExtBlockSet(HF2ExtBlock& block, const char* type, const char* name, uint32_t length,
                   const void* data);
int HF2HeaderSetExtBlock(HF2Header& header, uint32_t index, const char* type, const char* name,
                         uint32_t length, const void* data);
void HF2ExtBlockReset(HF2ExtBlock& block);
// The first block of that name, or null.
const HF2ExtBlock* HF2FindExtBlock(const HF2Header& header, const char* name);

// Packs the blocks into `packed` and sets extHeaderLength: the packed length, -11 when there is
// nothing to pack, -4 when memory runs out.
int64_t HF2EncodeExtHeader(HF2Header& header, std::vector<uint8_t>& packed);
// Rebuilds the blocks from `buffer` (extHeaderLength bytes): the block count, -11 when the bytes
// do not divide into whole blocks, -4 when memory runs out.
int HF2DecodeExtHeader(HF2Header& header, std::span<const uint8_t> buffer);

int HF2WriteHeader(HF2Stream* stream, HF2Header& header);
// Reads and checks the header: 0, -3 short or unreadable, -7 wrong magic, -4 no memory, -11 bad
// extended header, -9 a width or height outside 1..149999, -10 a tile size of 0. The
// extended-header length is checked against the bytes the stream can still hold.
int HF2ReadHeader(HF2Stream* stream, HF2Header& header);
// Opens through the gzip layer, reads the header, closes: -1 cannot open, -3 any header failure.
int HF2ReadHeaderFromFile(const char* path, HF2Header& header);

// ---- tiles -----------------------------------------------------------------------------------
// Tile counts and extents of the header's map (tile size 0 gives 0 tiles).
uint64_t HF2TilesX(const HF2Header& header);
uint64_t HF2TilesY(const HF2Header& header);
// The fewest bytes the tiles of this header can occupy (8 per tile, 5 per tile row, 1 per delta).
uint64_t HF2MinTileBytes(const HF2Header& header);

// Encode one tile from the whole width x height map, or from a T x T buffer holding only that
// tile (row stride T): 0, -6 for a null stream or a buffer too small, -2 when a write fails.
int HF2WriteTileFromMap(HF2Stream* stream, const HF2Header& header, uint32_t tx, uint32_t ty,
                        std::span<const float> map);
int HF2WriteTile(HF2Stream* stream, const HF2Header& header, uint32_t tx, uint32_t ty,
                 std::span<const float> tile);
// Decode one tile into the whole map or into a T x T buffer: 0, -6 for a null stream or a buffer
// too small, -3 when a read fails or the tile's bytes are malformed.
int HF2ReadTileIntoMap(HF2Stream* stream, const HF2Header& header, uint32_t tx, uint32_t ty,
                       std::span<float> map);
int HF2ReadTile(HF2Stream* stream, const HF2Header& header, uint32_t tx, uint32_t ty,
                std::span<float> tile);

// ---- whole maps ------------------------------------------------------------------------------
// Called before each tile with (tiles done + 1) / tiles; a non-zero return stops a load.
using HF2ProgressFn = int (*)(float fraction, void* user);

int HF2SaveMap(const char* path, int kind, HF2Header& header, std::span<const float> map,
               HF2ProgressFn progress, void* user);
// Loads into a caller's buffer; -9 when the file's map does not fit in it.
int HF2LoadMapInto(const char* path, HF2Header& header, std::span<float> map,
                   HF2ProgressFn progress, void* user);
int HF2LoadMap(const char* path, HF2Header& header, std::vector<float>& map,
               HF2ProgressFn progress, void* user);

// ---- the surface reader and writer -----------------------------------------------------------
// A plain grid: width x height heights, row 0 south, row-major; the header fields and blocks
// of the file it came from (or that describe it when written).
struct Hf2Grid {
  int width = 0;
  int height = 0;
  std::vector<float> samples;
  float vertPrecision = 0.01f;
  float horizScale = 1.0f;
  std::vector<HF2ExtBlock> blocks;
};

// Reads a whole file with progress ("Reading HF file") and cancel through GetTherm().
// Returns 0, or: -1 cannot open, -2 bad header, -3 bad or short tile data, -4 no memory,
// -10 cancelled (the cancel request is left pending). `grid` changes only on success.
// `codecCode` (may be null) receives the codec code behind a failure, for HF2ErrorText.
// Before the grid is allocated its bytes, plus `laterBytesPerSample` for each sample (what the
// caller will allocate for the grid once read, such as a surface), are compared with the
// machine's memory (platform::CheckMemoryFor): too much gives -4 at once.
int HF2ReadGrid(const char* path, int kind, Hf2Grid& grid, int* codecCode = nullptr,
                uint64_t laterBytesPerSample = 0);
// As HF2ReadGrid, but decodes straight into the width x height samples (row-major, row 0 first)
// that `place` gives once the header is read and checked against the file; `place` returns null
// when it has no room (-4). On failure the destination may hold part of the map.
int HF2ReadMapInto(const char* path, int kind, const std::function<float*(const HF2Header&)>& place,
                   int* codecCode = nullptr);
// The same over bytes in memory (plain or gzip).
int HF2ReadGridFromMemory(const void* data, uint64_t size, Hf2Grid& grid,
                          int* codecCode = nullptr, uint64_t laterBytesPerSample = 0);

// Writes the grid with tiles of the smallest power of two not below its smaller side (8 to
// 1024), vertical precision 0.01 and the blocks "app-name" and "precis-rel", with progress
// ("Save HF File") and cancel through GetTherm(); only width, height and samples are used.
// Returns 0, or: -1..-3 header set-up, -4 cannot create, -5 header not written, -6 tile or
// close failed, -7 a grid whose size is outside 1..149999 or does not match its samples,
// -10 cancelled (the cancel request is left pending).
// The file is written through platform::AtomicFile: after any failure or a cancel no file is
// left and an old file of that name is as it was.
// The file holds numbers only, so it always reads back: each tile is quantised over its finite
// heights (0..0 when it has none), +inf is written as the tile's highest finite height, -inf and
// NaN as its lowest.
int HF2WriteGrid(const char* path, int kind, const Hf2Grid& grid);
// The same for a map held as rows (rows[y]: the width heights of row y, row 0 south), such as a
// surface's: the tiles are encoded on every core straight from the rows, in pieces of a few dozen
// rows streamed to the file in order, so beside the map only a few pieces per thread are held.
// The bytes are those of the one-tile-at-a-time definition at any thread count.
int HF2WriteRows(const char* path, int kind, int width, int height, const float* const* rows);

// The tile size the grid writer picks for a width x height map.
uint16_t HF2ChooseTileSize(uint32_t width, uint32_t height);
