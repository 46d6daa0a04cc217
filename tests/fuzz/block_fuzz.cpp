// libFuzzer target for the keyword blocks "LightParms", "FracParms" and "ColorList": whatever a
// block reads from any text, writing it, reading that back and writing again gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/tokenizer.h"
#include "fuzz_support.h"
#include "generate/frac_parms.h"
#include "shading/color_list.h"
#include "shading/light_parms.h"

namespace {

// Blocks are reset by assignment from a fresh one: constructing the lighting (its noise tables)
// for every input would cost far more than reading the block.
template <class Block>
std::string ReadThenWrite(const std::string& text) {
  static const Block fresh;
  static Block block;
  block = fresh;
  Parser::Tokenizer tz;
  tz.OpenText(text);
  block.ReadBlock(tz);
  return block.BlockText();
}

template <class Block>
void WriteReadWrite(const std::string& text) {
  const std::string first = ReadThenWrite<Block>(text);
  if (ReadThenWrite<Block>(first) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LimitMemory();
  const std::string text(reinterpret_cast<const char*>(data), size);
  WriteReadWrite<LightParms>(text);
  WriteReadWrite<FracParms>(text);
  WriteReadWrite<ColorList>(text);
  return 0;
}
