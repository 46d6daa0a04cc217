/*
 * Turns a kernel into editable text cells and back. A grid comes either from parsing a text or
 * from copying a kernel, and both end in one row-by-row array of size times size weights. Cell
 * access goes through Editable and subtracts the margin to get from grid to kernel positions,
 * while Text writes the array out in the form the constructor reads.
 */
#include "filters/kernel_grid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "filters/convolution_kernel.h"
#include "platform/c_locale.h"

namespace {

// The range is tested while the number is still a double, since converting one beyond the float
// range is undefined. On failure value is left untouched.
bool ReadWeight(const std::string& text, float& value) {
  double v = 0;
  if (!platform::ParseDoubleC(text, v) || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
  value = static_cast<float>(v);
  return true;
}

}  // namespace

KernelGrid::KernelGrid(const std::string& text) {
  std::vector<std::vector<float>> rows(1);
  std::string word;
  bool bad = false;
  auto endWord = [&] {
    if (word.empty()) return;
    float v = 0;
    if (!ReadWeight(word, v)) bad = true;
    // A word that is no number still takes its place as 0, and parsing goes on; the flag is
    // checked before the shape, so that message comes first.
    rows.back().push_back(v);
    word.clear();
  };
  for (char ch : text) {
    if (ch == '\n' || ch == ';') {
      endWord();
      rows.emplace_back();
    } else if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\r') {
      endWord();
    } else {
      word += ch;
    }
  }
  endWord();
  // Blank lines and doubled separators leave empty rows: "1 2 3;" followed by a line break and "4
  // 5 6" gives three rows, of which two remain.
  std::erase_if(rows, [](const std::vector<float>& r) { return r.empty(); });
  const int n = int(rows.size());
  if (bad) {
    problem_ = "Every weight of the kernel must be a number.";
    return;
  }
  bool square = n >= 3 && n <= ConvolutionKernel::kMaxSize && (n & 1);
  for (const auto& r : rows) square = square && int(r.size()) == n;
  if (!square) {
    problem_ = "The kernel must be a square of 3, 5, 7 ... 33 rows of as many weights.";
    return;
  }
  // Set only after both checks, so a refused text leaves the size at 0 and Valid() false.
  size_ = n;
  for (const auto& r : rows) weights_.insert(weights_.end(), r.begin(), r.end());
}

KernelGrid KernelGrid::Of(const ConvolutionKernel& kernel) {
  KernelGrid g;
  g.size_ = kernel.GetSize();
  for (int k = 0; k < g.size_; ++k)
    for (int c = 0; c < g.size_; ++c) g.weights_.push_back(kernel.Weight(k, c));
  return g;
}

std::string KernelGrid::FormatWeight(float value) {
  // Tries 6 digits, then more until the text reads back equal; 0.1f is done at once as "0.1". Nine
  // significant digits distinguish any two floats, so the loop ends there.
  for (int digits = FLT_DIG;; ++digits) {
    std::string s = platform::FormatC("%.*g", digits, static_cast<double>(value));
    float back = 0;
    if (digits >= 9 || (ReadWeight(s, back) && back == value)) return s;
  }
}

bool KernelGrid::Editable(int row, int column) const {
  const int m = Margin();
  return Valid() && row >= m && row < m + size_ && column >= m && column < m + size_;
}

std::string KernelGrid::CellText(int row, int column) const {
  if (!Editable(row, column)) return {};
  return FormatWeight(Weight(row - Margin(), column - Margin()));
}

bool KernelGrid::SetCell(int row, int column, const std::string& typed) {
  float v = 0;
  if (!Editable(row, column) || !ReadWeight(typed, v)) return false;
  weights_[size_t((row - Margin()) * size_ + (column - Margin()))] = v;
  return true;
}

void KernelGrid::Step(int& row, int& column, bool forward) const {
  if (!Valid()) return;
  const int m = Margin();
  int i = (row - m) * size_ + (column - m);
  const int count = size_ * size_;
  i = std::clamp(i, 0, count - 1);
  // Going back adds count - 1 so that the remainder never turns negative. With size 3 and margin
  // 2, back from cell (2, 2) is (0 + 8) % 9 = 8, which is cell (4, 4).
  i = (i + (forward ? 1 : count - 1)) % count;
  row = m + i / size_;
  column = m + i % size_;
}

std::string KernelGrid::Text() const {
  std::string s;
  for (int k = 0; k < size_; ++k) {
    for (int c = 0; c < size_; ++c) {
      if (c) s += ' ';
      s += FormatWeight(Weight(k, c));
    }
    if (k + 1 < size_) s += '\n';
  }
  return s;
}
