// libFuzzer target for .krn files: whatever text the editor's Load reads, the kernel has an odd
// size of 3 .. 33 (or is the one it was), finite weights where the text gave none that fit, and
// its block read back writes the same block again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/tokenizer.h"
#include "filters/convolution_kernel.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LimitMemory();
  Parser::Tokenizer t;
  t.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  ConvolutionKernel kernel;
  if (!ReadKernelFile(t, kernel)) {
    if (!(kernel == ConvolutionKernel())) std::abort();
    return 0;
  }
  const int n = kernel.GetSize();
  if (n < 3 || n > ConvolutionKernel::kMaxSize || !(n & 1) || kernel.GetStorageSide() != (n > 7 ? n : 7)) std::abort();
  const std::string text = kernel.BlockText();
  Parser::Tokenizer again;
  again.OpenText(text);
  ConvolutionKernel back;
  if (!ReadKernelFile(again, back) || back.BlockText() != text) std::abort();
  return 0;
}
