/*
 * Formats export text into growing buffers and writes it to a file piece by piece. WriteTextRows
 * turns a row count into pieces and hands them to WriteTextPieces, whose workers fill a ring of
 * reused ExportText slots while finished slots are written in piece order. Both callbacks find a
 * piece's text through the same slot index.
 */
#include "fileio/export_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/ordered_work.h"
#include "core/parallel_rows.h"
#include "core/therm.h"
#include "platform/c_locale.h"

namespace FileOperations {

void ExportText::Grow(size_t n) {
  // At least doubling keeps repeated appends cheap. The resize may move the buffer, so a pointer
  // from Room holds only until the next append.
  const size_t wanted = std::max(used_ + n + platform::kMaxFixedChars, buffer_.size() * 2);
  buffer_.resize(std::max<size_t>(wanted, 4096));
}

ExportText& ExportText::Fixed(double value, int decimals) {
  // Reserves the longest possible result, then counts only the characters really written.
  char* p = Room(platform::kMaxFixedChars);
  used_ += static_cast<size_t>(platform::FormatFixedC(p, value, decimals) - p);
  return *this;
}

ExportText& ExportText::Int(int64_t value) {
  char* p = Room(24);
  used_ += static_cast<size_t>(platform::FormatIntC(p, value) - p);
  return *this;
}

ExportText& ExportText::Shortest(float value) {
  char* p = Room(48);
  const std::to_chars_result r = std::to_chars(p, p + 48, value);
  used_ += static_cast<size_t>(r.ptr - p);
  return *this;
}

ExportText& ExportText::Bytes(const void* data, size_t size) {
  if (size != 0) std::memcpy(Room(size), data, size);
  used_ += size;
  return *this;
}

int WriteTextPieces(std::FILE* out, int count, const std::function<void(int piece, int worker, ExportText& text)>& make,
                    const std::function<double(int piece)>& progress, double total,
                    const std::function<void(int piece, ExportText& text)>& inOrder, int threads) {
  // A count of zero still gives one thread, so the window is never empty.
  threads = std::max(1, std::min(threads > 0 ? threads : core::RowWorkers(), count));
  const int window = 2 * threads;
  std::vector<ExportText> slots(static_cast<size_t>(window));
  ThermInterface& therm = GetTherm();
  bool cancelled = false;
  const bool whole = core::RunInOrder(
      count, threads, window,
      [&](int piece, int worker) {
        // With 4 threads the window is 8, so piece 8 reuses piece 0's slot and must not be made
        // before piece 0 is written.
        ExportText& text = slots[static_cast<size_t>(piece % window)];
        text.Clear();
        make(piece, worker, text);
        return true;
      },
      [&](int piece) {
        ExportText& text = slots[static_cast<size_t>(piece % window)];
        if (inOrder) inOrder(piece, text);
        if (text.Size() != 0 && std::fwrite(text.Data(), 1, text.Size(), out) != text.Size()) return false;
        therm.Update(progress(piece), total);
        therm.Pump();
        cancelled = therm.IsCancelled();
        return !cancelled;
      });
  // Tested first because a cancel also stops the run early and would otherwise be reported as a
  // failed write.
  if (cancelled) return kExportCancelled;
  // A failed write, or a piece that found no memory.
  return whole ? 0 : kExportWriteFailed;
}


int WriteTextRows(std::FILE* out, int rows, double bytesPerRow, const std::function<void(ExportText& text)>& begin,
                  const std::function<void(int row, ExportText& text)>& row,
                  const std::function<void(ExportText& text)>& end, const std::function<double(int rowsDone)>& position,
                  double total) {
  constexpr double kPieceBytes = 1 << 20;
  // At 3000 bytes a row a piece takes 349 rows, so 1000 rows make 3 pieces, the last with 302.
  const int rowsPerPiece =
      bytesPerRow > 0 ? static_cast<int>(std::clamp(std::floor(kPieceBytes / bytesPerRow), 1.0, 1e6)) : 1;
  // At least one piece, so a file of no rows still gets its begin and end texts.
  const int pieces = std::max(1, static_cast<int>((int64_t(rows) + rowsPerPiece - 1) / rowsPerPiece));
  return WriteTextPieces(
      out, pieces,
      [&](int piece, int, ExportText& text) {
        if (piece == 0 && begin) begin(text);
        const int first = piece * rowsPerPiece, last = static_cast<int>(std::min<int64_t>(int64_t(first) + rowsPerPiece, rows));
        for (int r = first; r < last; ++r) row(r, text);
        if (piece == pieces - 1 && end) end(text);
      },
      [&](int piece) { return position(static_cast<int>(std::min<int64_t>(int64_t(piece + 1) * rowsPerPiece, rows))); },
      total);
}

}  // namespace FileOperations
