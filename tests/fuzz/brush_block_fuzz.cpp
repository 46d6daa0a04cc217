// libFuzzer target for the "Brush" block (with its "Kernel" block): whatever a brush reads from
// any text is a brush of sane size, its tables are built on first use (small brushes only here:
// a large expression brush may take minutes by design), and its block read back writes the same
// block again (numbers keep their five decimals).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/tokenizer.h"
#include "fuzz_support.h"
#include "tools/surf_brush.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LimitMemory();
  Parser::Tokenizer t;
  t.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  while (t.GetKind() != Parser::kEndOfInput) {
    if (t.GetKind() != Parser::Kw::Brush) {
      t.NextToken();
      continue;
    }
    SurfBrush brush;
    brush.ReadBlock(t);
    if (brush.width < 1 || brush.width > BrushParms::kMaxSide || !(brush.width & 1) || brush.HasTables()) std::abort();
    if (int64_t(brush.width) * brush.height <= 4096 && (brush.EnsureTables(), !brush.HasTables())) std::abort();
    const std::string text = brush.BlockText();
    Parser::Tokenizer again;
    again.OpenText(text);
    SurfBrush back;
    back.ReadBlock(again);
    if (back.BlockText() != text) std::abort();
  }
  return 0;
}
