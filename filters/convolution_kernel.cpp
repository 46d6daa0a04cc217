/*
 * Shapes, compares, writes and reads the square weight table. SetSize fixes the storage and resets
 * it to the identity, so whoever changes the size must fill in the weights afterwards. BlockText
 * and ReadBlock are the two directions of the same keyword block, and ReadBlock resizes through
 * SetSize before it stores weights.
 */
#include "filters/convolution_kernel.h"

#include <cmath>

#include "core/tokenizer.h"
#include "generate/expression.h"
#include "platform/c_locale.h"

ConvolutionKernel::ConvolutionKernel() { SetSize(7, 1.0f, 0, 0); }

// Cells outside the window count too, so two kernels of size 3 with the same nine weights can
// still differ.
bool ConvolutionKernel::operator==(const ConvolutionKernel& other) const {
  return n_ == other.n_ && size_ == other.size_ && symmetry == other.symmetry && wrap == other.wrap &&
         std::fabs(double(scale) - double(other.scale)) < 1e-10 && storage_ == other.storage_;
}

int ConvolutionKernel::SetSize(int size, float newScale, int newSymmetry, int newWrap) {
  if (size > kMaxSize) return -1;
  // Setting the lowest bit makes an even size odd without passing the limit: 4 becomes 5 and 32
  // becomes 33. Zero and negative sizes become 1.
  size_ = size < 1 ? 1 : (size | 1);
  n_ = size_ > 7 ? size_ : 7;
  scale = newScale;
  symmetry = newSymmetry;
  wrap = newWrap;
  storage_.assign(size_t(n_) * size_t(n_), 0.0f);
  Clear();
  return 0;
}

void ConvolutionKernel::Clear() {
  for (int k = 0; k < size_; ++k)
    for (int c = 0; c < size_; ++c) Weight(k, c) = 0.0f;
  // The storage centre is also the window's centre: for size 3 in a side of 7 the window starts at
  // cell 2, so its middle weight is cell 3. The scale is left alone.
  Cell(n_ / 2, n_ / 2) = 1.0f;
}

std::string ConvolutionKernel::BlockText() const {
  using Parser::KeywordOf;
  namespace Kw = Parser::Kw;
  std::string s = std::string(KeywordOf(Kw::Kernel)) + "\n";
  s += platform::FormatC("%s %d\n", KeywordOf(Kw::Size), size_);
  s += platform::FormatC("%s %0.5f\n", KeywordOf(Kw::Scale), double(scale));
  s += platform::FormatC("%s %d\n", KeywordOf(Kw::Symmetry), symmetry);
  s += platform::FormatC("%s %d\n", KeywordOf(Kw::Wrap), wrap);
  s += std::string(KeywordOf(Kw::Data)) + "\n";
  for (int k = 0; k < size_; ++k) {
    // Five decimals are kept, so a weight of 1/9 is written as 0.11111 and does not read back
    // exactly.
    for (int c = 0; c < size_; ++c) s += platform::FormatC(" %10.5f,", double(Weight(k, c)));
    s += "\n";
  }
  s += std::string(KeywordOf(Kw::KernelEnd)) + "\n";
  return s;
}

int ConvolutionKernel::WriteBlock(std::FILE* file) const {
  return Parser::WriteBlockText(file, BlockText());
}

int ConvolutionKernel::ReadBlock(Parser::Tokenizer& t) {
  using namespace Parser;
  if (t.GetKind() == Kw::Kernel) t.NextToken();
  while (true) {
    switch (t.GetKind()) {
      case kEndOfInput: return 0;
      case Kw::Size: {
        t.NextToken();
        int v = 0;
        if (!TryReadInteger(t, v) || v < 3 || v > 32) return 0;
        // A new size resets the weights to the identity, so Size has to precede Data in the block.
        if (v != size_) SetSize(v, scale, symmetry, wrap);
        break;
      }
      case Kw::Scale: {
        t.NextToken();
        double v = 0;
        if (TryReadNumber(t, v) && std::isfinite(v)) scale = float(v);
        break;
      }
      case Kw::Symmetry:
      case Kw::Wrap: {
        const int which = t.GetKind();
        t.NextToken();
        int v = 0;
        if (TryReadInteger(t, v)) (which == Kw::Symmetry ? symmetry : wrap) = v & 3;
        break;
      }
      case Kw::Data:
        t.NextToken();
        for (int k = 0; k < size_; ++k)
          for (int c = 0; c < size_; ++c) {
            double v = 0;
            // A weight that is not a finite number leaves its cell as it was, and the comma after
            // each weight is optional.
            if (TryReadNumber(t, v) && std::isfinite(v)) Weight(k, c) = float(v);
            if (t.GetKind() == kComma) t.NextToken();
          }
        break;
      case Kw::KernelEnd: t.NextToken(); return 0;
      default: t.NextToken(); break;
    }
  }
}
