// libFuzzer target for the definition blocks (chosen by FERROW_FUZZ_BLOCK when built): lighting,
// brush (with its kernel) and fractal parameters read from any text end without a fault, and a
// brush's block read back writes the same block again (numbers keep their five decimals).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/tokenizer.h"
#include "fuzz_support.h"
#include "generate/frac_parms.h"
#include "shading/light_parms.h"
#include "tools/surf_brush.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InstallQuietTherm();
  Parser::Tokenizer t;
  t.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  while (t.GetKind() != Parser::kEndOfInput) {
    const int kind = t.GetKind();
    if (FERROW_FUZZ_BLOCK == 0 && kind == Parser::Kw::LightParms) {
      LightParms light;
      light.ReadBlock(t);
    } else if (FERROW_FUZZ_BLOCK == 1 && kind == Parser::Kw::Brush) {
      SurfBrush brush;
      brush.ReadBlock(t);
      if (brush.width < 1 || brush.width > BrushParms::kMaxSide || !(brush.width & 1) || !brush.HasTables()) std::abort();
      const std::string text = brush.BlockText();
      Parser::Tokenizer again;
      again.OpenText(text);
      SurfBrush back;
      back.ReadBlock(again);
      if (back.BlockText() != text) std::abort();
    } else if (FERROW_FUZZ_BLOCK == 2 && kind == Parser::Kw::FracParms) {
      FracParms parms;
      parms.ReadBlock(t);
    } else {
      t.NextToken();
    }
  }
  return 0;
}
