// Inputs for comparing an expression's block evaluation (EvaluateMany) with its evaluation sample
// by sample (Evaluate): shared by the expression tests and the expression fuzz target.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "generate/expression.h"

namespace expression_samples {

// The inputs of n samples: spread over the functions' domains, with exact zeros, ones and minus ones
// and values just inside the guards of division and the square root.
struct Samples {
  std::vector<double> x, y, z;
  std::vector<float> ix, iy, curval;

  explicit Samples(int n) : x(n), y(n), z(n), ix(n), iy(n), curval(n) {
    for (int i = 0; i < n; ++i) {
      double v = -3.0 + 6.0 * i / n;
      if (i % 13 == 5) v = 0.0;
      if (i % 17 == 3) v = 1.0;
      if (i % 19 == 7) v = -1.0;
      if (i % 23 == 11) v = 5e-8;
      x[i] = v;
      y[i] = i % 11 == 4 ? 0.0 : 2.5 - 0.013 * i;
      z[i] = 0.5 * std::sin(0.37 * i);
      ix[i] = static_cast<float>(i);
      iy[i] = static_cast<float>(i % 5);
      curval[i] = 0.01f * static_cast<float>(i) - 1.0f;
    }
  }

  Parser::EvalContext At(const Parser::EvalContext& common, int i) const {
    Parser::EvalContext ctx = common;
    ctx.x = x[i];
    ctx.y = y[i];
    ctx.z = z[i];
    ctx.ix = ix[i];
    ctx.iy = iy[i];
    ctx.curval = curval[i];
    return ctx;
  }

  Parser::EvalBlock Block(const Parser::EvalContext& common) const {
    Parser::EvalBlock block;
    block.common = common;
    block.x = x.data();
    block.y = y.data();
    block.z = z.data();
    block.ix = ix.data();
    block.iy = iy.data();
    block.curval = curval.data();
    return block;
  }
};

// A normal that changes from sample to sample, so that slope and facing differ along a block.
inline void VaryingNormal(const void* user, int column, int row, float out[3]) {
  out[0] = 0.1f * static_cast<float>(column % 7) - 0.3f;
  out[1] = 0.05f * static_cast<float>(row % 9) - 0.2f;
  out[2] = 1.0f;
}

inline Parser::ExpressionSurface TestSurface() {
  Parser::ExpressionSurface s;
  s.left = -1;
  s.right = 3;
  s.top = 2;
  s.bottom = -2;
  s.width = 4;
  s.height = 8;
  s.zmin = -5;
  s.zmax = 7;
  s.normal = VaryingNormal;
  return s;
}

inline bool SameBytes(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Values must agree bit for bit, except that any two NaNs agree: a NaN's sign and payload follow
// the operand order of a commutative operation, which compilers may swap (and do, in the
// sanitizer build).
inline int FirstDifference(const std::vector<double>& a, const std::vector<double>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace expression_samples
