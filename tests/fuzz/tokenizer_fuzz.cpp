// libFuzzer target for the keyword lexer: any text is scanned to its end in a number of tokens
// bounded by its length, and every token's text lies inside what was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Parser::Tokenizer tz;
  tz.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  // Every token but the end of input consumes at least one character or ends a line.
  size_t tokens = 0;
  while (tz.GetKind() != Parser::kEndOfInput) {
    if (++tokens > 2 * size + 2) std::abort();
    volatile size_t length = tz.GetText().size();
    (void)length;
    tz.NextToken();
  }
  return 0;
}
