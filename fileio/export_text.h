// The text of the mesh and contour exports, made in pieces on every core and written in order.
//
// The exports are text files with Windows line ends (carriage return and line feed) and numbers
// in the C locale, as printf's "%.Nf" writes them. A big mesh is hundreds of megabytes of such
// text, so it is never held whole: the file is cut into independent pieces (bands of rows, one
// contour level), each formatted into an ExportText by any thread, and the pieces go to the file
// one after another through a small window of buffers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace FileOperations {

class ExportText {
 public:
  void Clear() { used_ = 0; }
  const char* Data() const { return buffer_.data(); }
  size_t Size() const { return used_; }

  ExportText& Put(std::string_view text) {
    if (!text.empty()) std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  ExportText& Put(char c) {
    *Room(1) = c;
    ++used_;
    return *this;
  }
  ExportText& EndLine() { return Put("\r\n"); }
  // The text and a line end.
  ExportText& Line(std::string_view text) { return Put(text).EndLine(); }
  // printf("%.*f", decimals, value) in the C locale.
  ExportText& Fixed(double value, int decimals);
  // printf("%lld", value).
  ExportText& Int(int64_t value);
  // The shortest text that reads back as the same float ("0.25", "1e-05").
  ExportText& Shortest(float value);
  // The bytes as they stand (binary exports).
  ExportText& Bytes(const void* data, size_t size);
  char* MutableData() { return buffer_.data(); }

 private:
  char* Room(size_t n) {
    if (used_ + n > buffer_.size()) Grow(n);
    return buffer_.data() + used_;
  }
  void Grow(size_t n);

  std::vector<char> buffer_;
  size_t used_ = 0;
};

// Writes `count` pieces to `out` in piece order. make(piece, worker, text) fills an emptied text
// with one piece; pieces are made on up to `threads` threads (0: every core), so make may only read
// what the pieces share, and `worker` (below the thread count) names the thread for its scratch. After each
// piece is written the progress moves to progress(piece) of `total`, events are pumped, and a
// cancel stops the writing. inOrder(piece, text), when given, sees each piece on the calling
// thread, in order, just before it is written (for what depends on the pieces before it). 0 when every piece was written; -3 when a write failed; -4 after a
// cancel, which stays set for the caller (the file road then knows the user stopped the write).
int WriteTextPieces(std::FILE* out, int count, const std::function<void(int piece, int worker, ExportText& text)>& make,
                    const std::function<double(int piece)>& progress, double total,
                    const std::function<void(int piece, ExportText& text)>& inOrder = {}, int threads = 0);

// Writes a file made of `rows` rows of text in pieces of whole rows (about a megabyte each, by
// `bytesPerRow`): begin's text first, then row(0) ... row(rows - 1), then end's text. After each
// piece the progress is at position(rows written) of `total`. The result of WriteTextPieces.
int WriteTextRows(std::FILE* out, int rows, double bytesPerRow, const std::function<void(ExportText& text)>& begin,
                  const std::function<void(int row, ExportText& text)>& row,
                  const std::function<void(ExportText& text)>& end, const std::function<double(int rowsDone)>& position,
                  double total);

// Results the exports share beside 0 and their own codes.
inline constexpr int kExportWriteFailed = -3;
inline constexpr int kExportCancelled = -4;

}  // namespace FileOperations
