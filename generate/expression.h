// The expression language: constant numbers in keyword files, calculated surfaces and brush shapes.
//
// An expression is compiled once (parsed over the shared lexer, constant sub-expressions folded) into a
// flat program, then evaluated per sample against an EvalContext that the caller fills, or over a block
// of samples at once (EvaluateMany), which walks the program once per 256 samples and so spends far
// less on dispatch. Per-sample evaluation allocates nothing; both only read the compiled program and
// may run on many threads at once.
//
// Grammar: sum = term {("+" | "-") term}; term = factor {("*" | "/") factor};
// factor = primary ["^" factor] ("^" and "**" are the power, right-associative); a unary "-" binds to
// its primary only, so -2^2 is 4. Commas between arguments are optional; a missing ")" is tolerated;
// tokens after a complete expression are not examined ("x y" is x). A call takes at most 10 arguments.
//
// Names that read the surface (xmin .. rmax, zmin, zmax, dx, dy, slope, facing) go through
// ExpressionSurface, a plain description filled by the caller; without one they read 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RandomGeneratorInterface;

namespace Parser {

class Tokenizer;

// What an expression may read of the surface it is evaluated over (row 0 is the south edge).
struct ExpressionSurface {
  double left = 0.0;
  double right = 0.0;
  double top = 0.0;
  double bottom = 0.0;
  int64_t width = 0;   // samples
  int64_t height = 0;  // samples
  float zmin = 0.0f;   // cached minimum and maximum height
  float zmax = 0.0f;
  // The unit normal (vertical factor 1) at a column and row, which the callback clamps to the surface.
  // Null reads as a flat surface.
  void (*normal)(const void* user, int column, int row, float out[3]) = nullptr;
  const void* user = nullptr;
};

struct EvalContext {
  const ExpressionSurface* surface = nullptr;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  float ix = 0.0f;  // the sample's column and row
  float iy = 0.0f;
  float curval = 0.0f;  // the sample's current height
  // Source of rand(). Null draws from the shared generator, whose order between threads is not fixed;
  // parallel loops pass a generator of their own per row (RandomGeneratorFerrow::ForRow).
  RandomGeneratorInterface* random = nullptr;
};

// The inputs of a block of samples. Each array holds one value per sample, or is null when that input
// is the same for the whole block and is taken from `common` (along a row of a surface x and ix vary,
// the rest is the row's). `common` also gives the surface and the source of rand().
struct EvalBlock {
  EvalContext common;
  const double* x = nullptr;
  const double* y = nullptr;
  const double* z = nullptr;
  const float* ix = nullptr;
  const float* iy = nullptr;
  const float* curval = nullptr;
};

// Bounds on counts that come from the user. A constant count above its bound fails the compilation;
// a count computed per sample is clamped to it.
constexpr int kMaxCallArguments = 10;
constexpr double kMaxNoiseOctaves = 30.0;
constexpr int kMaxEscapeIterations = 4096;  // beyond 1075 steps the escape value underflows to 0 anyway
constexpr int kMaxBesselOrder = 1000;

class Expression {
 public:
  struct Instr {
    int16_t op;
    int16_t argc;
    int32_t id;
    double value;
  };

  Expression(std::vector<Instr> code, int max_depth, bool constant, double value);

  bool IsConstant() const { return constant_; }
  // The program asks the surface for normals (slope, facing), which read the samples around a
  // point: a fill that writes the surface it reads must then read from a copy of it.
  bool ReadsNormals() const { return reads_normals_; }
  // The program calls rand().
  bool UsesRandom() const { return uses_random_; }
  // The value of a constant expression (0 for others).
  double GetValue() const { return value_; }
  double Evaluate(const EvalContext& ctx) const { return constant_ ? value_ : Run(ctx); }
  // out[i] for i in 0 .. count-1 is, bit for bit, Evaluate of sample i's context, and rand() draws
  // happen in the order they would evaluating the samples one after another. Each operation runs over
  // a block of samples before the next; a program with more than one rand() would draw in another
  // order that way, so such programs are evaluated sample by sample here. Surface reads go through the
  // surface's normal callback, which must not depend on the order of its calls nor evaluate a block
  // itself (the block's values live in a buffer of the calling thread).
  void EvaluateMany(const EvalBlock& block, int64_t count, double* out) const;

 private:
  double Run(const EvalContext& ctx) const;
  void RunBlock(const EvalBlock& block, int64_t count, double* out) const;
  void RunEachSample(const EvalBlock& block, int64_t count, double* out) const;

  std::vector<Instr> code_;
  int max_depth_ = 0;
  bool constant_ = false;
  bool draws_in_sample_order_only_ = false;  // more than one rand() in the program
  bool reads_normals_ = false;
  bool uses_random_ = false;
  double value_ = 0.0;
};

// Compiles one line of text (at most 4094 characters). Null when it does not begin with an
// expression; `error` then says why.
std::unique_ptr<Expression> CompileExpression(const std::string& text, std::string* error = nullptr);
// Parses one expression at the lexer's current token and leaves the lexer on the first token after it.
std::unique_ptr<Expression> ParseExpression(Tokenizer& tokenizer, std::string* error = nullptr);

// A number of a keyword file: the value of a constant expression at the current token; 1e20 when no
// expression parses (the parse-failed flag is then 1) or when it is not constant (flag 0).
double ReadNumber(Tokenizer& tokenizer);
// As ReadNumber, truncated towards zero and saturated to -2147483647..2147483647; 2147483647 when no
// expression parses or it is not constant.
int ReadInteger(Tokenizer& tokenizer);
// 1 when the last ReadNumber or ReadInteger of this thread found no expression.
int GetParseFailed();

// As ReadNumber and ReadInteger, but tell whether a constant value was read; `value` is left
// unchanged otherwise. For readers that keep a field's old value when the file's value is bad.
bool TryReadNumber(Tokenizer& tokenizer, double& value);
bool TryReadInteger(Tokenizer& tokenizer, int& value);
// A field of a keyword block: as ReadNumber, except that a value that is not finite (an overflow
// such as 1e1308, or a NaN made of one) is refused and `previous` kept, since no block can write it back. A
// value that fits a double but not a float is refused the same way when `asFloat` is set.
double ReadBlockNumber(Tokenizer& tokenizer, double previous, bool asFloat = false);

// Perlin's improved noise (the 2002 reference algorithm), roughly in -1..1, and its sums.
void InitImprovedNoisePermutation();
double ImprovedNoise3(double x, double y, double z);
double ImprovedFBm(double x, double y, double z, double H, double lacunarity, double octaves);
double ImprovedRidgedMultifractal(double x, double y, double z, double H, double lacunarity, double octaves,
                                  double offset, double gain);

}  // namespace Parser
