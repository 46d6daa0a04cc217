// Private to the expression language: operator codes and the function evaluator shared by constant
// folding and by evaluation.
#pragma once

#include "generate/expression.h"

namespace Parser::detail {

// Instruction codes of the compiled program. Names and functions use their keyword id (29..202) with
// the code kOpCall; the other codes are the operators and a few fast paths.
enum OpCode : int16_t {
  kOpConst = 0,
  kOpAdd,
  kOpSub,
  kOpMul,
  kOpDiv,
  kOpPow,
  kOpNeg,
  kOpVar,  // x, y or z by index in id; the fused forms below take them as operands
  kOpAddVar,
  kOpSubVar,
  kOpMulVar,
  kOpVarMulConst,
  kOpVarAddVar,
  kOpVarSubVar,
  kOpVarMulVar,
  kOpAddVarMulConst,  // acc + var * constant
  kOpSubVarMulConst,
  kOpAddVarMulVar,  // acc + var * var
  kOpSubVarMulVar,
  kOpMulConstAdd,  // below + acc * constant
  kOpMulConstSub,  // below - acc * constant
  kOpAddConst,
  kOpSubConst,
  kOpMulConst,
  kOpSin,
  kOpCos,
  kOpSqrt,
  kOpCall,
  kOpEnd,  // closes every compiled program
  kOpCount,
};

// Guarded division: a / b when |b| >= 1e-7; else 0 when a or b is 0, else 1e20 with the sign of a / b.
inline double Divide(double a, double b) {
  if (b >= 1e-7 || b <= -1e-7) return a / b;
  if (a == 0.0 || b == 0.0) return 0.0;
  return ((a < 0.0) != (b < 0.0)) ? -1e20 : 1e20;
}

inline double GuardedSqrt(double a) {
  double m = a < 0.0 ? -a : a;
  return m < 1e-7 ? 0.0 : __builtin_sqrt(m);
}

// The value of name or function `id` with `argc` argument values.
double ApplyFunction(int id, const double* args, int argc, const EvalContext& ctx);

// The inputs of the samples of one block, every array filled for the whole block.
struct BlockInputs {
  const ExpressionSurface* surface;
  RandomGeneratorInterface* random;
  const double* x;
  const double* y;
  const double* z;
  const float* ix;
  const float* iy;
  const float* curval;
};

// ApplyFunction over `count` samples of a block: argument k of sample i is args[k][i] and its result
// goes to out[i]. `out` may be args[0]: each sample's arguments are read before its result is written.
// Samples are taken in order, so rand() draws as evaluating them one by one would.
void ApplyFunctionMany(int id, int argc, const double* const* args, int count, double* out, const BlockInputs& in);

// Names whose value comes from the context even when every written argument is constant; they are
// never folded at compile time.
bool ReadsContext(int id, int argc);

// Argument count of a name that may start a primary: 0 a variable, above 0 a function, -1 not a name.
int NameArgumentCount(int id);

}  // namespace Parser::detail
