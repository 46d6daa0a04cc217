/*
 * Turns the text of an arithmetic expression into a flat program, runs it for one sample, and
 * reads plain numbers along the same path. ExpressionParser builds a tree of Node from the tokens,
 * Fold collapses constant sub-trees and checks counts, and Flattener writes what remains as
 * stack-machine instructions ended by kOpEnd. A tree that folds to a single value gets an empty
 * program and just carries the value. The number readers go through ParseExpression and accept
 * constant results only. Run relies on the stack depth Flattener measured, so a new instruction
 * needs matching work in Emit, Run and RunBlock.
 */
#include "generate/expression.h"

#include <cmath>
#include <utility>

#include "core/tokenizer.h"
#include "generate/expression_internal.h"

namespace Parser {
namespace {

using detail::OpCode;

// Deeper nesting than this is refused rather than risking the parser's stack.
constexpr int kMaxNesting = 1000;

// Written by TryReadNumber alone; CompileExpression and direct calls to ParseExpression leave it
// as it was.
thread_local int g_parse_failed = 0;

// A tree node that owns its operands. For a call, `id` is the token kind of the name; `value` has
// meaning only once `constant` is set, by MakeConst or by Fold.
struct Node {
  int16_t op = detail::kOpConst;
  int id = 0;
  double value = 0.0;
  bool constant = false;
  std::vector<std::unique_ptr<Node>> kids;
};

std::unique_ptr<Node> MakeConst(double v) {
  auto n = std::make_unique<Node>();
  n->op = detail::kOpConst;
  n->value = v;
  n->constant = true;
  return n;
}

std::unique_ptr<Node> MakeBinary(int16_t op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
  auto n = std::make_unique<Node>();
  n->op = op;
  n->kids.push_back(std::move(a));
  n->kids.push_back(std::move(b));
  return n;
}

// Must compute exactly what Run does for the same opcode, or an expression would change value when
// its operands happen to be constant.
double ApplyOperator(int16_t op, const double* v) {
  switch (op) {
    case detail::kOpAdd: return v[0] + v[1];
    case detail::kOpSub: return v[0] - v[1];
    case detail::kOpMul: return v[0] * v[1];
    case detail::kOpDiv: return detail::Divide(v[0], v[1]);
    case detail::kOpPow: return std::pow(v[0], v[1]);
    case detail::kOpNeg: return -v[0];
    default: return 0.0;
  }
}

class ExpressionParser {
 public:
  explicit ExpressionParser(Tokenizer& t) : t_(t) {}

  // The loop makes equal operators group to the left: 8-3-2 becomes (8-3)-2 = 3. It stops at the
  // first token that is not "+" or "-" and leaves that token for the caller, which is how a ")" or
  // a comma ends an inner sum.
  std::unique_ptr<Node> Sum() {
    auto left = Term();
    while (left != nullptr && (t_.GetKind() == kPlus || t_.GetKind() == kMinus)) {
      const int16_t op = t_.GetKind() == kPlus ? detail::kOpAdd : detail::kOpSub;
      t_.NextToken();
      auto right = Term();
      if (right == nullptr) return nullptr;
      left = MakeBinary(op, std::move(left), std::move(right));
    }
    return left;
  }

  const std::string& error() const { return error_; }

 private:
  // The token kind alone does not decide: a kPower token with any other text is tried as a name in
  // PrimaryBody.
  bool IsPowerToken() const {
    return t_.GetKind() == kPower && (t_.GetText() == "^" || t_.GetText() == "**");
  }

  // The first message is kept because failures pass outward through callers that may call Fail
  // again, and the innermost one describes the actual token.
  std::unique_ptr<Node> Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return nullptr;
  }

  std::unique_ptr<Node> Term() {
    auto left = Factor();
    while (left != nullptr && (t_.GetKind() == kStar || t_.GetKind() == kSlash)) {
      const int16_t op = t_.GetKind() == kStar ? detail::kOpMul : detail::kOpDiv;
      t_.NextToken();
      auto right = Factor();
      if (right == nullptr) return nullptr;
      left = MakeBinary(op, std::move(left), std::move(right));
    }
    return left;
  }

  // Recursing for the exponent groups to the right: 2^3^2 is 2^(3^2) = 512. The exponent starts
  // with a Primary, so a sign is allowed there, as in 2^-1.
  std::unique_ptr<Node> Factor() {
    auto base = Primary();
    if (base == nullptr || !IsPowerToken()) return base;
    t_.NextToken();
    auto exponent = Factor();
    if (exponent == nullptr) return nullptr;
    return MakeBinary(detail::kOpPow, std::move(base), std::move(exponent));
  }

  // `depth_` counts the Primary calls now open, not the primaries seen: ((1)) and --1 both reach
  // 3, while 1+1+1 stays at 1.
  std::unique_ptr<Node> Primary() {
    if (++depth_ > kMaxNesting) return Fail("expression nested too deeply");
    auto node = PrimaryBody();
    --depth_;
    return node;
  }

  std::unique_ptr<Node> PrimaryBody() {
    const int kind = t_.GetKind();
    if (kind == kNumber) {
      auto n = MakeConst(t_.GetNumber());
      t_.NextToken();
      return n;
    }
    if (kind == kLeftParen) {
      t_.NextToken();
      auto inner = Sum();
      if (inner == nullptr) return nullptr;
      // The ")" is consumed only if present, so "(1+2" at the end of a line still gives 3.
      if (t_.GetKind() == kRightParen) t_.NextToken();
      return inner;
    }
    if (kind == kPlus) {
      t_.NextToken();
      return Primary();
    }
    // The operand is a Primary and not a Factor, so the sign is applied before Factor looks for a
    // power operator.
    if (kind == kMinus) {
      t_.NextToken();
      auto operand = Primary();
      if (operand == nullptr) return Fail("nothing after \"-\"");
      auto n = std::make_unique<Node>();
      n->op = detail::kOpNeg;
      n->kids.push_back(std::move(operand));
      return n;
    }
    // A power operator cannot begin a primary, so it is forced into the error branch. Otherwise a
    // negative count means the token is no known name, and zero means a name that takes no
    // parentheses.
    const int count = IsPowerToken() ? -1 : detail::NameArgumentCount(kind);
    if (count < 0) {
      if (kind == kEndOfInput || kind == kEndOfLine) return Fail("expression expected");
      return Fail("unexpected \"" + t_.GetText() + "\"");
    }
    // Copied before the lexer moves on, since the messages below still need the name.
    const std::string name = t_.GetText();
    auto n = std::make_unique<Node>();
    n->op = detail::kOpCall;
    n->id = kind;
    t_.NextToken();
    if (count == 0) return n;
    if (t_.GetKind() != kLeftParen) return Fail(name + " needs \"(\"");
    t_.NextToken();
    // Empty parentheses are accepted whatever `count` says. Below this point the number of
    // arguments is whatever was written, kept as the size of `kids`.
    if (t_.GetKind() == kRightParen) {
      t_.NextToken();
      return n;
    }
    // With commas optional, a new argument starts wherever Sum stops: "x y" is two arguments, but
    // "x -y" is the single argument x-y. A comma just before ")" is accepted too. Each successful
    // Sum consumes at least one token, so the loop ends.
    while (true) {
      auto argument = Sum();
      if (argument == nullptr) return nullptr;
      // Tested before the push, so the eleventh argument fails and `kids` stays within the
      // kMaxCallArguments arrays used by Fold and RunBlock.
      if (n->kids.size() >= static_cast<size_t>(kMaxCallArguments)) {
        return Fail(name + " takes at most 10 arguments");
      }
      n->kids.push_back(std::move(argument));
      if (t_.GetKind() == kComma) t_.NextToken();
      if (t_.GetKind() == kRightParen) {
        t_.NextToken();
        break;
      }
      if (t_.GetKind() == kEndOfLine || t_.GetKind() == kEndOfInput) break;
    }
    return n;
  }

  Tokenizer& t_;
  std::string error_;
  int depth_ = 0;
};

// Runs after the arguments have been folded, so a computed count is caught as well: 15*2+1 as the
// sixth argument of fbm is 31 and is refused. A count that is not constant passes here. The limits
// are spelled out in the messages and must be changed together with the constants.
bool CheckBounds(const Node& n, std::string& error) {
  const size_t argc = n.kids.size();
  auto constant_above = [&](size_t index, double bound) {
    return argc > index && n.kids[index]->constant && n.kids[index]->value > bound;
  };
  switch (n.id) {
    case Kw::Fbm:
    case Kw::Ridged:
      if (constant_above(5, kMaxNoiseOctaves)) {
        error = (n.id == Kw::Fbm ? "fbm" : "ridged") + std::string(": at most 30 octaves");
        return false;
      }
      break;
    case Kw::Qfrac:
      if (argc == 6 && constant_above(5, kMaxEscapeIterations)) {
        error = "qfrac: at most 4096 iterations";
        return false;
      }
      break;
    case Kw::Besselj:
    case Kw::Bessely:
      if (constant_above(0, kMaxBesselOrder)) {
        error = (n.id == Kw::Besselj ? "besselj" : "bessely") + std::string(": order at most 1000");
        return false;
      }
      break;
    default:
      break;
  }
  return true;
}

// Folds constant sub-trees in place. False (with `error`) when a constant count is out of bounds.
bool Fold(Node& n, std::string& error) {
  if (n.op == detail::kOpConst) {
    n.constant = true;
    return true;
  }
  // Children first: their `constant` flags and values decide whether this node can be folded. In
  // x+2*3 the product becomes 6, while the sum stays because x is not constant.
  bool all_constant = true;
  for (auto& kid : n.kids) {
    if (!Fold(*kid, error)) return false;
    all_constant = all_constant && kid->constant;
  }
  if (n.op == detail::kOpCall && !CheckBounds(n, error)) return false;

  const int argc = static_cast<int>(n.kids.size());
  bool foldable;
  if (n.op == detail::kOpCall) {
    // Without arguments only pi and e are fixed values; other bare names, such as x or rand, must
    // wait for a sample.
    foldable = argc == 0 ? (n.id == Kw::Pi || n.id == Kw::E) : (all_constant && !detail::ReadsContext(n.id, argc));
  } else {
    foldable = all_constant;
  }
  if (!foldable) return true;

  double args[kMaxCallArguments] = {};
  for (int i = 0; i < argc; ++i) args[i] = n.kids[i]->value;
  const EvalContext zero;
  n.value = n.op == detail::kOpCall ? detail::ApplyFunction(n.id, args, argc, zero) : ApplyOperator(n.op, args);
  // The values were already copied into `args`, so the operands can be freed and the node turned
  // into a plain constant.
  n.kids.clear();
  n.op = detail::kOpConst;
  n.constant = true;
  return true;
}

// Writes the tree in postfix order, merging common pairs into one instruction, and tracks how many
// values are live. For x*2+sin(y) it emits kOpVarMulConst, kOpVar, kOpSin, kOpAdd; the depth goes
// 1, 2, 2, 1, so `max_depth` is 2. Left operands are emitted before right ones, which keeps rand()
// draws in written order.
class Flattener {
 public:
  void Emit(const Node& n) {
    if (n.op == detail::kOpConst) {
      Push({detail::kOpConst, 0, 0, n.value}, 1);
      return;
    }
    if (n.op == detail::kOpAdd || n.op == detail::kOpSub || n.op == detail::kOpMul) {
      const Node& left = *n.kids[0];
      const Node& right = *n.kids[1];
      const int lv = VarIndex(left), rv = VarIndex(right);
      const int which = n.op == detail::kOpAdd ? 0 : n.op == detail::kOpSub ? 1 : 2;
      if (lv >= 0 && rv >= 0) {
        // With two coordinates, `id` holds the left index and `argc` the right one, not an
        // argument count: x-y gives id 0, argc 1.
        const int16_t ops[3] = {detail::kOpVarAddVar, detail::kOpVarSubVar, detail::kOpVarMulVar};
        Push({ops[which], static_cast<int16_t>(rv), lv, 0.0}, 1);
        return;
      }
      if (lv >= 0 && right.op == detail::kOpConst && which == 2) {
        Push({detail::kOpVarMulConst, 0, lv, right.value}, 1);
        return;
      }
      Emit(left);
      // Handles left + x*3 or left - x*y without giving the product a stack level, hence the
      // change of 0. Multiplication is left out (`which` is 2), as left*(x*3) has no merged form.
      if (which < 2 && right.op == detail::kOpMul && VarIndex(*right.kids[0]) >= 0) {
        const Node& factor = *right.kids[1];
        if (factor.op == detail::kOpConst) {
          Push({which == 0 ? detail::kOpAddVarMulConst : detail::kOpSubVarMulConst, 0, VarIndex(*right.kids[0]),
                factor.value},
               0);
          return;
        }
        if (VarIndex(factor) >= 0) {
          Push({which == 0 ? detail::kOpAddVarMulVar : detail::kOpSubVarMulVar, static_cast<int16_t>(VarIndex(factor)),
                VarIndex(*right.kids[0]), 0.0},
               0);
          return;
        }
      }
      // The product's first factor needs code of its own, so it takes a level, and the merged
      // instruction then scales it and joins it to the left value.
      if (which < 2 && right.op == detail::kOpMul && right.kids[1]->op == detail::kOpConst) {
        Emit(*right.kids[0]);
        Push({which == 0 ? detail::kOpMulConstAdd : detail::kOpMulConstSub, 0, 0, right.kids[1]->value}, -1);
        return;
      }
      if (right.op == detail::kOpConst) {
        const int16_t ops[3] = {detail::kOpAddConst, detail::kOpSubConst, detail::kOpMulConst};
        Push({ops[which], 0, 0, right.value}, 0);
        return;
      }
      if (rv >= 0) {
        const int16_t ops[3] = {detail::kOpAddVar, detail::kOpSubVar, detail::kOpMulVar};
        Push({ops[which], 0, rv, 0.0}, 0);
        return;
      }
      Emit(right);
      Push({n.op, 0, 0, 0.0}, -1);
      return;
    }
    // Division, power and negation: two operands become one value (-1), one operand stays one (0).
    if (n.op != detail::kOpCall) {
      for (const auto& kid : n.kids) Emit(*kid);
      const int argc = static_cast<int>(n.kids.size());
      Push({n.op, static_cast<int16_t>(argc), 0, 0.0}, 1 - argc);
      return;
    }
    const int argc = static_cast<int>(n.kids.size());
    if (VarIndex(n) >= 0) {
      Push({detail::kOpVar, 0, VarIndex(n), 0.0}, 1);
      return;
    }
    for (const auto& kid : n.kids) Emit(*kid);
    // These skip the general call, but only with exactly one argument; other counts go to
    // ApplyFunction as written.
    if (argc == 1 && (n.id == Kw::Sin || n.id == Kw::Cos || n.id == Kw::Sqrt)) {
      const int16_t op = n.id == Kw::Sin ? detail::kOpSin : n.id == Kw::Cos ? detail::kOpCos : detail::kOpSqrt;
      Push({op, 1, n.id, 0.0}, 0);
      return;
    }
    Push({detail::kOpCall, static_cast<int16_t>(argc), n.id, 0.0}, 1 - argc);
  }

  std::vector<Expression::Instr> code;
  int max_depth = 0;

 private:
  // 0, 1, 2 for the coordinates x, y, z; -1 for any other node.
  static int VarIndex(const Node& n) {
    if (n.op != detail::kOpCall || !n.kids.empty()) return -1;
    return n.id == Kw::X ? 0 : n.id == Kw::Y ? 1 : n.id == Kw::Z ? 2 : -1;
  }

  // The peak is taken after each instruction. Run sizes its stack from it, so a wrong
  // `stack_change` would make it write past the end.
  void Push(Expression::Instr instr, int stack_change) {
    code.push_back(instr);
    depth_ += stack_change;
    if (depth_ > max_depth) max_depth = depth_;
  }
  int depth_ = 0;
};

}  // namespace

Expression::Expression(std::vector<Instr> code, int max_depth, bool constant, double value)
    : code_(std::move(code)), max_depth_(max_depth), constant_(constant), value_(constant ? value : 0.0) {
  int draws = 0;
  for (const Instr& instr : code_) {
    // Counts the places where rand appears, not the draws made. With two, as in rand-rand, a block
    // walk would draw the first for all samples before the second, so EvaluateMany goes sample by
    // sample.
    draws += instr.op == detail::kOpCall && instr.id == Kw::Rand ? 1 : 0;
    reads_normals_ |= instr.op == detail::kOpCall && (instr.id == Kw::Slope || instr.id == Kw::Facing);
  }
  draws_in_sample_order_only_ = draws > 1;
  uses_random_ = draws > 0;
}

// Direct-threaded dispatch with the top of the stack kept in `acc`: the other values live in `stack`.
// The operations and their order are those of the tree, so the values are the same.
double Expression::Run(const EvalContext& ctx) const {
  constexpr int kInline = 64;
  double small[kInline];
  double* stack = small;
  // One slot more than `max_depth_` is needed, because op_call briefly stores `acc` on top of the
  // others. Depth 63 therefore still fits the 64 inline slots, and depth 64 moves to the
  // per-thread buffer, which grows to 65 and is reused.
  if (max_depth_ >= kInline) {
    thread_local std::vector<double> deep;
    if (deep.size() <= static_cast<size_t>(max_depth_)) deep.resize(static_cast<size_t>(max_depth_) + 1);
    stack = deep.data();
  }
  // Indexed by opcode, so the order must match the OpCode values. The assertion below checks the
  // number of entries, not their order.
  static const void* const kLabels[detail::kOpCount] = {
      &&op_const, &&op_add, &&op_sub, &&op_mul, &&op_div, &&op_pow, &&op_neg, &&op_var,
      &&op_add_var, &&op_sub_var, &&op_mul_var, &&op_var_mul_const, &&op_var_add_var, &&op_var_sub_var,
      &&op_var_mul_var, &&op_add_var_mul_const, &&op_sub_var_mul_const, &&op_add_var_mul_var,
      &&op_sub_var_mul_var, &&op_mul_const_add, &&op_mul_const_sub, &&op_add_const, &&op_sub_const, &&op_mul_const, &&op_sin, &&op_cos, &&op_sqrt,
      &&op_call, &&op_end};
  static_assert(detail::kOpCount == 29);
  const double vars[3] = {ctx.x, ctx.y, ctx.z};
  double* top = stack;
  double acc = 0.0;
  // Needs a program ending in kOpEnd, since nothing else stops the dispatch. Constant expressions
  // have no code, which is why Evaluate returns their value without coming here.
  const Instr* ip = code_.data();
#define FERROW_NEXT goto* kLabels[(++ip)->op]
  goto* kLabels[ip->op];
// Instructions that produce a new value first save `acc`. The very first one saves the initial
// 0.0, which merely fills the bottom slot.
op_const:
  *top++ = acc;
  acc = ip->value;
  FERROW_NEXT;
op_var:
  *top++ = acc;
  acc = vars[ip->id];
  FERROW_NEXT;
op_var_mul_const:
  *top++ = acc;
  acc = vars[ip->id] * ip->value;
  FERROW_NEXT;
op_var_add_var:
  *top++ = acc;
  acc = vars[ip->id] + vars[ip->argc];
  FERROW_NEXT;
op_var_sub_var:
  *top++ = acc;
  acc = vars[ip->id] - vars[ip->argc];
  FERROW_NEXT;
op_var_mul_var:
  *top++ = acc;
  acc = vars[ip->id] * vars[ip->argc];
  FERROW_NEXT;
op_add:
  acc = *--top + acc;
  FERROW_NEXT;
// The left operand is the saved one and `acc` the right, which matters here and for division and
// power.
op_sub:
  acc = *--top - acc;
  FERROW_NEXT;
op_mul:
  acc = *--top * acc;
  FERROW_NEXT;
op_div:
  --top;
  acc = detail::Divide(*top, acc);
  FERROW_NEXT;
op_pow:
  --top;
  acc = std::pow(*top, acc);
  FERROW_NEXT;
op_neg:
  acc = -acc;
  FERROW_NEXT;
op_add_var:
  acc = acc + vars[ip->id];
  FERROW_NEXT;
op_sub_var:
  acc = acc - vars[ip->id];
  FERROW_NEXT;
op_mul_var:
  acc = acc * vars[ip->id];
  FERROW_NEXT;
op_add_var_mul_const:
  acc = acc + vars[ip->id] * ip->value;
  FERROW_NEXT;
op_sub_var_mul_const:
  acc = acc - vars[ip->id] * ip->value;
  FERROW_NEXT;
op_add_var_mul_var:
  acc = acc + vars[ip->id] * vars[ip->argc];
  FERROW_NEXT;
op_sub_var_mul_var:
  acc = acc - vars[ip->id] * vars[ip->argc];
  FERROW_NEXT;
// Here `acc` holds the factor still to be scaled, and the saved value is the left side of the sum.
op_mul_const_add:
  --top;
  acc = *top + acc * ip->value;
  FERROW_NEXT;
op_mul_const_sub:
  --top;
  acc = *top - acc * ip->value;
  FERROW_NEXT;
op_add_const:
  acc = acc + ip->value;
  FERROW_NEXT;
op_sub_const:
  acc = acc - ip->value;
  FERROW_NEXT;
op_mul_const:
  acc = acc * ip->value;
  FERROW_NEXT;
op_sin:
  acc = std::sin(acc);
  FERROW_NEXT;
op_cos:
  acc = std::cos(acc);
  FERROW_NEXT;
op_sqrt:
  acc = detail::GuardedSqrt(acc);
  FERROW_NEXT;
// Storing `acc` puts the arguments side by side in written order. Resetting `top` to `args` drops
// them; with no arguments nothing is dropped, and the stored value remains as the saved one
// beneath the result.
op_call: {
  *top++ = acc;
  double* args = top - ip->argc;
  acc = detail::ApplyFunction(ip->id, args, ip->argc, ctx);
  top = args;
  FERROW_NEXT;
}
op_end:
#undef FERROW_NEXT
  return acc;
}

// On failure the lexer stays where parsing stopped; tokens already read are not given back. A
// count refused by Fold also returns null, although the text itself parsed.
std::unique_ptr<Expression> ParseExpression(Tokenizer& tokenizer, std::string* error) {
  ExpressionParser parser(tokenizer);
  std::unique_ptr<Node> root = parser.Sum();
  if (root == nullptr) {
    if (error != nullptr) *error = parser.error().empty() ? "expression expected" : parser.error();
    return nullptr;
  }
  std::string fold_error;
  if (!Fold(*root, fold_error)) {
    if (error != nullptr) *error = fold_error;
    return nullptr;
  }
  if (root->constant) return std::make_unique<Expression>(std::vector<Expression::Instr>{}, 0, true, root->value);
  Flattener flat;
  flat.Emit(*root);
  // Added directly and not through Push, as it leaves the stack depth alone.
  flat.code.push_back({detail::kOpEnd, 0, 0, 0.0});
  return std::make_unique<Expression>(std::move(flat.code), flat.max_depth, false, 0.0);
}

// ParseExpression begins at the current token, so the line must be loaded and the lexer positioned
// first.
std::unique_ptr<Expression> CompileExpression(const std::string& text, std::string* error) {
  Tokenizer tokenizer;
  tokenizer.SetLine(text);
  tokenizer.SkipToContent();
  return ParseExpression(tokenizer, error);
}

bool TryReadNumber(Tokenizer& tokenizer, double& value) {
  std::unique_ptr<Expression> e = ParseExpression(tokenizer);
  // Set before the constant test, so "x" returns false with the flag at 0, while an empty field
  // returns false with it at 1.
  g_parse_failed = e == nullptr ? 1 : 0;
  if (e == nullptr || !e->IsConstant()) return false;
  value = e->GetValue();
  return true;
}

double ReadNumber(Tokenizer& tokenizer) {
  double value = 1e20;
  TryReadNumber(tokenizer, value);
  return value;
}

// `previous` is returned only for a value that was read but is not finite. When nothing constant
// could be read the result is 1e20, as in ReadNumber.
double ReadBlockNumber(Tokenizer& tokenizer, double previous, bool asFloat) {
  double value = 1e20;
  if (!TryReadNumber(tokenizer, value)) return value;
  // With `asFloat`, 1e39 is finite as a double but infinite as a float, so `previous` is returned.
  if (!std::isfinite(value) || (asFloat && !std::isfinite(static_cast<float>(value)))) return previous;
  return value;
}

bool TryReadInteger(Tokenizer& tokenizer, int& value) {
  double v = 0.0;
  if (!TryReadNumber(tokenizer, v)) return false;
  // The comparisons keep the cast within int range, where it truncates: -3.9 gives -3. A NaN fails
  // both tests and ends as -2147483647 without reaching the cast.
  if (v >= 2147483647.0) value = 2147483647;
  else if (v > -2147483647.0) value = static_cast<int>(v);
  else value = -2147483647;
  return true;
}

int ReadInteger(Tokenizer& tokenizer) {
  int value = 2147483647;
  TryReadInteger(tokenizer, value);
  return value;
}

int GetParseFailed() { return g_parse_failed; }

}  // namespace Parser
