/*
 * Computes the value of a named variable or built-in function of the expression language from its
 * arguments and a sample's context. ApplyFunctionBody holds the formulas and passes any id it has
 * no case for to Variable, which reads the context and surface. Single evaluations enter through
 * ApplyFunction; blocks enter through ApplyFunctionMany, which runs the same body over sample
 * arrays, so both routes share one set of formulas. NameArgumentCount and ReadsContext describe
 * the names and must stay in step with the body: a name that reads the context but is not reported
 * as doing so could be folded to a constant.
 */
#include <cmath>
#include <limits>

#include "core/tokenizer.h"
#include "generate/expression_internal.h"
#include "generate/random_generator.h"

namespace Parser::detail {
namespace {

constexpr double kPiLiteral = 3.14159265359;  // the value of the name "pi"
// Used for the angle arithmetic in the helpers below. It differs from kPiLiteral by about 2e-13,
// so merging the two would change what expressions using "pi" evaluate to.
constexpr double kPi = 3.14159265358979323846;

// Values within 1e-10 of zero count as false, so 1e-11 is false and -3 is true. NaN fails both
// comparisons and is false too.
bool Truth(double v) { return v > 1e-10 || v < -1e-10; }

// Clamps before converting: a cast of a value outside the int range is undefined.
int ToIntClamped(double v, int lo, int hi) {
  if (!(v >= lo)) return v > hi ? hi : lo;  // NaN goes to lo
  if (v > hi) return hi;
  return static_cast<int>(v);
}

// Requires a non-null ctx.surface, which both callers check. The normal starts as straight up, (0,
// 0, 1), and keeps that value when the surface supplies no callback.
void SurfaceNormal(const EvalContext& ctx, int column, int row, float n[3]) {
  n[0] = 0.0f;
  n[1] = 0.0f;
  n[2] = 1.0f;
  if (ctx.surface->normal != nullptr) ctx.surface->normal(ctx.surface->user, column, row, n);
}

double FacingValue(const EvalContext& ctx, double column, double row) {
  if (ctx.surface == nullptr) return 0.0;
  float n[3];
  // Column and row may be arbitrary expression results, hence the clamp over the full int range;
  // whether they lie on the grid is not checked here.
  SurfaceNormal(ctx, ToIntClamped(column, INT32_MIN, INT32_MAX), ToIntClamped(row, INT32_MIN, INT32_MAX), n);
  const float a = std::atan2(n[1], n[0]);
  // Simplifies to -1/4 - a/pi. The default normal (0, 0, 1) has a = 0 and gives -0.25.
  return (kPi / 2 - 2 * (a + kPi / 2)) / (2 * kPi);
}

// Applies FacingValue's scaling to the normal's elevation angle instead of its compass angle. A
// vertical normal has a = pi/2 and gives -0.75.
double SlopeValue(const EvalContext& ctx) {
  if (ctx.surface == nullptr) return 0.0;
  float n[3];
  SurfaceNormal(ctx, static_cast<int>(ctx.ix), static_cast<int>(ctx.iy), n);
  const float a = std::atan2(n[2], std::sqrt(n[0] * n[0] + n[1] * n[1]));
  return (kPi / 2 - 2 * (a + kPi / 2)) / (2 * kPi);
}

// Escape-time value of z = z^2 + c from (zx, zy).
double EscapeTime(double zx, double zy, double cx, double cy, double bailout, double max_iter_value) {
  // The lower bound of -1 lets negative and NaN limits through as -1, which the next line turns
  // into 2. Limits of 0 and 1 are kept, yet still run one step because the loop tests at its end.
  int max_iter = ToIntClamped(max_iter_value, -1, kMaxEscapeIterations);
  if (max_iter < 0) max_iter = 2;
  const double bail2 = bailout * bailout;
  int counter = 1;
  double re = zx;
  double im = zy;
  do {
    ++counter;
    // The new real part waits in nr because the imaginary part still needs the old one.
    const double nr = re * re - im * im + cx;
    im = 2 * re * im + cy;
    re = nr;
  } while (counter < max_iter && re * re + im * im < bail2);
  // Keeps the logarithm away from zero. The test looks at the real part alone, so |re| below 0.001
  // gives 0 whatever im is.
  if (re * re < 1e-6) return 0.0;
  const double mag2 = re * re + im * im;
  // This is log10(|z|) / 2^counter: the constants are log10(e), a half for the square root, and ln
  // 2. Starting at (2, 0) with c = 0 and bailout 10000, re runs 4, 16, 256, 65536 and the loop
  // stops with counter 5, giving 4.816 / 32, about 0.1505.
  return std::log(mag2) * 0.43429448190325176 * 0.5 / std::exp(counter * 0.69314718055994531);
}

double Bessel(bool second_kind, double order, double x) {
  if (order <= -1.0 || std::isnan(order)) return 0.0;
  // The order is truncated to an integer, so 2.7 uses order 2, and anything between -1 and 0 uses
  // order 0. The upper clamp bounds the order handed to jn and yn.
  const int n = ToIntClamped(order, 0, kMaxBesselOrder);
  if (!second_kind) {
    if (n == 0) return j0(x);
    if (n == 1) return j1(x);
    return jn(n, x);
  }
  // The second kind is -infinity at 0 and has no real value for x < 0.
  if (!(x > 0.0)) return -1e20;
  if (n == 0) return y0(x);
  if (n == 1) return y1(x);
  return yn(n, x);
}

// Profile over a distance d from 0 to 1, and 0 outside. For positive k and rr it rises along a
// sine from hf at d = 0 to hr at d = rr, then falls linearly to 0 at d = 1. With rr = 0.5, hr = 1,
// hf = 0 and k = 1, both d = 0.25 and d = 0.75 give 0.5. When rr is 1 the first branch takes the
// whole range, so the division by 1 - rr is not reached.
double Crater(double d, double rr, double hr, double hf, double k) {
  if (d < 0.0 || d > 1.0) return 0.0;
  if (d <= rr) return hf + (hr - hf) * std::pow((std::sin(d / rr * kPi + 3 * kPi / 2) + 1) / 2, k);
  return hr * (1 - (d - rr) / (1 - rr));
}

// Split into two switches so that names needing only the sample still work without a surface.
// Names that read the surface give 0 when it is null, as do unknown ids.
double Variable(int id, const EvalContext& ctx) {
  const ExpressionSurface* s = ctx.surface;
  switch (id) {
    case Kw::X: return ctx.x;
    case Kw::Y: return ctx.y;
    case Kw::Z: return ctx.z;
    case Kw::R: return std::sqrt(ctx.x * ctx.x + ctx.y * ctx.y);
    case Kw::T:
    case Kw::Az: return std::atan2(ctx.y, ctx.x);
    case Kw::El: return std::atan2(ctx.z, std::sqrt(ctx.x * ctx.x + ctx.y * ctx.y));
    case Kw::Pi: return kPiLiteral;
    case Kw::E: return 2.718281828459045;
    case Kw::Ix: return ctx.ix;
    case Kw::Iy: return ctx.iy;
    case Kw::Curval: return ctx.curval;
    case Kw::Cenr: return std::sqrt(ctx.ix * ctx.ix + ctx.iy * ctx.iy);
    case Kw::Slope: return SlopeValue(ctx);
    default: break;
  }
  if (s == nullptr) return 0.0;
  switch (id) {
    case Kw::Xmin: return s->left;
    case Kw::Xmax: return s->right;
    case Kw::Ymin: return s->bottom;
    case Kw::Ymax: return s->top;
    case Kw::Xsize: return s->right - s->left;
    case Kw::Ysize: return s->top - s->bottom;
    case Kw::Ixsize: return static_cast<double>(s->width);
    case Kw::Iysize: return static_cast<double>(s->height);
    case Kw::Dx: return (s->right - s->left) / static_cast<double>(s->width);
    // Taken from bottom minus top, so it is negative when top is the larger: top 10, bottom 0 and
    // height 5 give -2.
    case Kw::Dy: return (s->bottom - s->top) / static_cast<double>(s->height);
    case Kw::Zmin: return s->zmin;
    case Kw::Zmax: return s->zmax;
    case Kw::Rmax:
      return std::fmax(std::fmax(std::fabs(s->left), std::fabs(s->right)),
                       std::fmax(std::fabs(s->bottom), std::fabs(s->top)));
    default: return 0.0;
  }
}

}  // namespace

// Gives one nominal count per name, while ApplyFunctionBody also accepts other counts for several
// functions, such as dist with 0 to 4 or 6. A new variable has to be listed under 0 here, since
// ReadsContext relies on that to recognise it.
int NameArgumentCount(int id) {
  switch (id) {
    case Kw::X: case Kw::Y: case Kw::Z: case Kw::R: case Kw::T: case Kw::Az: case Kw::El: case Kw::E:
    case Kw::Pi: case Kw::Curval: case Kw::Xmin: case Kw::Ymin: case Kw::Xmax: case Kw::Ymax:
    case Kw::Xsize: case Kw::Ysize: case Kw::Zmin: case Kw::Zmax: case Kw::Cenr: case Kw::Ixsize:
    case Kw::Iysize: case Kw::Rmax: case Kw::Dx: case Kw::Dy: case Kw::Ix: case Kw::Iy: case Kw::Slope:
      return 0;
    case Kw::Abs: case Kw::Acos: case Kw::Asin: case Kw::Atan: case Kw::Ceil: case Kw::Cos: case Kw::Cosh:
    case Kw::Exp: case Kw::Floor: case Kw::Ln: case Kw::Log: case Kw::Rand: case Kw::Rem: case Kw::Sin:
    case Kw::Sinc: case Kw::Sqrt: case Kw::Tan: case Kw::Tanh: case Kw::Sqr:
      return 1;
    case Kw::Bias: case Kw::Atan2: case Kw::Besselj: case Kw::Bessely: case Kw::Pow: case Kw::And:
    case Kw::Or: case Kw::Xor: case Kw::Eq: case Kw::Lt: case Kw::Gt: case Kw::Le: case Kw::Ge:
    case Kw::Max: case Kw::Min: case Kw::Facing:
      return 2;
    case Kw::If: case Kw::Above: case Kw::Below: return 3;
    case Kw::Noise: return 4;
    case Kw::Crater: return 5;
    case Kw::Dist: case Kw::Qfrac: case Kw::Xrot: case Kw::Yrot: case Kw::Fbm: return 6;
    case Kw::Ridged: return 8;
    default: return -1;
  }
}

bool ReadsContext(int id, int argc) {
  switch (id) {
    // Folding rand would freeze a single draw into the program. Facing reads the surface normal
    // even when column and row are both written out.
    case Kw::Rand:
    case Kw::Facing:
    case Kw::Slope:
      return true;
    case Kw::Pi:
    case Kw::E:
      return false;
    case Kw::Xrot:
    case Kw::Yrot:
      // This and the limits below mirror the fallbacks in ApplyFunctionBody: arguments 2 and 3
      // default to the sample's x and y, so from four arguments on nothing comes from the context.
      // Changing a fallback there means changing its limit here.
      return argc < 4;
    case Kw::Dist:
      return argc < 2;
    case Kw::Fbm:
    case Kw::Ridged:
      return argc < 3;
    case Kw::Qfrac:
      return argc == 0;
    default:
      return NameArgumentCount(id) == 0;
  }
}

namespace {

// The one definition of every function, inlined where it is called with a known id so that the
// switch folds away in the block loops below.
[[gnu::always_inline]] inline double ApplyFunctionBody(int id, const double* args, int argc, const EvalContext& ctx) {
  // Entries from argc on may be unset, so a missing argument is replaced by 0 or by the given
  // fallback without being read.
  auto arg = [&](int i) { return i < argc ? args[i] : 0.0; };
  auto argOr = [&](int i, double fallback) { return i < argc ? args[i] : fallback; };
  const double a = arg(0);
  switch (id) {
    case Kw::Abs: return std::fabs(a);
    case Kw::Acos: return (a >= -1.0 && a <= 1.0) ? std::acos(a) : 0.0;
    case Kw::Asin: return (a >= -1.0 && a <= 1.0) ? std::asin(a) : 0.0;
    case Kw::Atan: return std::atan(a);
    case Kw::Ceil: return std::ceil(a);
    case Kw::Cos: return std::cos(a);
    case Kw::Cosh: return std::cosh(a);
    case Kw::Exp: return std::exp(a);
    case Kw::Floor: return std::floor(a);
    // A finite -1e20 is returned near zero in place of minus infinity.
    case Kw::Ln: return std::fabs(a) < 1e-7 ? -1e20 : std::log(a);
    case Kw::Log: return std::fabs(a) < 1e-7 ? -1e20 : std::log10(a);
    case Kw::Rand: {
      RandomGeneratorInterface* g = ctx.random != nullptr ? ctx.random : &SharedRandomGenerator();
      // Draws exactly once per call, with or without an argument. The argument scales the draw, so
      // rand(5) is five times u.
      const double u = g->Uniform();
      return argc == 0 ? u : a * u;
    }
    // The remainder keeps the sign of its argument: -1.25 gives -0.25, not 0.75.
    case Kw::Rem: return std::fmod(a, 1.0);
    case Kw::Sin: return std::sin(a);
    case Kw::Sinc: return std::fabs(a) < 1e-7 ? 1.0 : std::sin(a) / a;
    case Kw::Sqrt: return GuardedSqrt(a);
    case Kw::Tan: return std::tan(a);
    case Kw::Tanh: return std::tanh(a);
    case Kw::Sqr: return a * a;
    case Kw::Pow: return std::pow(a, arg(1));
    case Kw::Atan2: return argc == 2 ? std::atan2(a, args[1]) : 0.0;
    // The exponent is chosen so that 0.5 maps to the second argument: with 0.25 the exponent is 2,
    // and 0.5 becomes 0.25. A second argument of 0.5 leaves a unchanged.
    case Kw::Bias: return std::pow(a, std::log(arg(1)) / std::log(0.5));
    case Kw::Besselj: return Bessel(false, a, arg(1));
    case Kw::Bessely: return Bessel(true, a, arg(1));
    case Kw::Max: return a > arg(1) ? a : arg(1);
    case Kw::Min: return a < arg(1) ? a : arg(1);
    case Kw::And: return (Truth(a) && Truth(arg(1))) ? 1.0 : 0.0;
    case Kw::Or: return (Truth(a) || Truth(arg(1))) ? 1.0 : 0.0;
    case Kw::Xor: return (Truth(a) != Truth(arg(1))) ? 1.0 : 0.0;
    // Equality has a tolerance but the orderings below are exact, so 1 and 1 + 1e-11 are both
    // equal and less-than.
    case Kw::Eq: return std::fabs(a - arg(1)) < 1e-10 ? 1.0 : 0.0;
    case Kw::Lt: return a < arg(1) ? 1.0 : 0.0;
    case Kw::Gt: return a > arg(1) ? 1.0 : 0.0;
    case Kw::Le: return a <= arg(1) ? 1.0 : 0.0;
    case Kw::Ge: return a >= arg(1) ? 1.0 : 0.0;
    case Kw::Facing:
      if (argc == 0) return FacingValue(ctx, static_cast<int>(ctx.ix), static_cast<int>(ctx.iy));
      return FacingValue(ctx, a, arg(1));
    // Both alternatives arrive as finished values and this only selects one. A NaN condition
    // selects the third argument.
    case Kw::If: return std::fabs(a) >= 1e-10 ? arg(1) : arg(2);
    case Kw::Above:
      if (argc == 2) return a > args[1] ? a : args[1];
      // With three arguments the threshold doubles as the alternative: above(5, 3, 9) is 9 and
      // above(2, 3, 9) is 3. A fourth argument replaces it, so above(2, 3, 9, 7) is 7. Below
      // mirrors this.
      if (argc == 3) return a > args[1] ? args[2] : args[1];
      if (argc == 4) return a > args[1] ? args[2] : args[3];
      return 0.0;
    case Kw::Below:
      if (argc == 2) return a < args[1] ? a : args[1];
      if (argc == 3) return a < args[1] ? args[2] : args[1];
      if (argc == 4) return a < args[1] ? args[2] : args[3];
      return 0.0;
    case Kw::Dist:
      // The count selects the meaning: up to three arguments measure a length from the origin,
      // four are two points in the plane and six are two points in space. Five arguments give 0.
      switch (argc) {
        case 0: return std::sqrt(ctx.x * ctx.x + ctx.y * ctx.y);
        case 1: return std::sqrt(ctx.x * ctx.x + ctx.y * ctx.y + a * a);
        case 2: return std::sqrt(a * a + args[1] * args[1]);
        case 3: return std::sqrt(a * a + args[1] * args[1] + args[2] * args[2]);
        case 4: {
          const double dx = args[2] - a, dy = args[3] - args[1];
          return std::sqrt(dx * dx + dy * dy);
        }
        case 6: {
          const double dx = args[3] - a, dy = args[4] - args[1], dz = args[5] - args[2];
          return std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        default: return 0.0;
      }
    case Kw::Xrot:
    case Kw::Yrot: {
      // Turns the point about (cx, cy) by theta radians and scales by s. For theta = pi/2, s = 2,
      // point (1, 3) and centre (0, 0), xrot is 6 and yrot is -2. With theta alone s is 0, and so
      // is the result.
      const double theta = a, s = arg(1);
      const double px = argOr(2, ctx.x), py = argOr(3, ctx.y);
      const double cx = arg(4), cy = arg(5);
      if (id == Kw::Xrot) return s * ((px - cx) * std::cos(theta) + (py - cy) * std::sin(theta));
      return s * ((py - cy) * std::cos(theta) - (px - cx) * std::sin(theta));
    }
    case Kw::Crater: return Crater(a, arg(1), arg(2), arg(3), arg(4));
    case Kw::Qfrac:
      // Coordinates come in pairs: start point, then the constant c, then bailout and iteration
      // limit. Other counts give 0.
      switch (argc) {
        case 0: return EscapeTime(ctx.x, ctx.y, 0, 0, 10000, 512);
        case 2: return EscapeTime(a, args[1], 0, 0, 10000, 512);
        case 4: return EscapeTime(a, args[1], args[2], args[3], 10000, 512);
        case 6: return EscapeTime(a, args[1], args[2], args[3], args[4], args[5]);
        default: return 0.0;
      }
    case Kw::Fbm:
    case Kw::Ridged: {
      if (argc == 1) return 0.0;
      // Each missing coordinate is taken from the sample, so two arguments still use the sample's
      // z.
      const double px = argOr(0, ctx.x), py = argOr(1, ctx.y), pz = argOr(2, ctx.z);
      const double h = argOr(3, 1.01), l = argOr(4, 1.97), o = argOr(5, 9.0);
      if (id == Kw::Fbm) return ImprovedFBm(px, py, pz, h, l, o);
      return ImprovedRidgedMultifractal(px, py, pz, h, l, o, argOr(6, 1.0), argOr(7, 1.99));
    }
    case Kw::Noise: return 0.0;
    default: return Variable(id, ctx);
  }
}

// Calls `apply(arguments, context)` for each sample of a block, in sample order.
template <typename Apply>
void OverBlock(int argc, const double* const* args, int count, double* out, const BlockInputs& in, Apply apply) {
  // One sample's arguments, so argc must not exceed kMaxCallArguments. Slots from argc on stay
  // unset.
  double a[kMaxCallArguments];
  EvalContext ctx;
  ctx.surface = in.surface;
  ctx.random = in.random;
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < argc; ++k) a[k] = args[k][i];
    ctx.x = in.x[i];
    ctx.y = in.y[i];
    ctx.z = in.z[i];
    ctx.ix = in.ix[i];
    ctx.iy = in.iy[i];
    ctx.curval = in.curval[i];
    out[i] = apply(a, ctx);
  }
}

// The function fixed for the whole block, so its body is inlined into the loop.
template <int Id>
void ApplyOverBlock(int argc, const double* const* args, int count, double* out, const BlockInputs& in) {
  // Id is passed as a constant, not a captured value; that is what lets the switch in the inlined
  // body collapse to one case.
  OverBlock(argc, args, count, out, in,
            [argc](const double* a, const EvalContext& ctx) { return ApplyFunctionBody(Id, a, argc, ctx); });
}

}  // namespace

double ApplyFunction(int id, const double* args, int argc, const EvalContext& ctx) {
  return ApplyFunctionBody(id, args, argc, ctx);
}

// The case list affects speed only: a name left out of it takes the default branch and gets the
// same result through ApplyFunction.
void ApplyFunctionMany(int id, int argc, const double* const* args, int count, double* out, const BlockInputs& in) {
  switch (id) {
// A template argument must be known at compile time, so each name needs a case of its own to turn
// the runtime id into one.
#define FERROW_BLOCK_CASE(name) \
  case Kw::name: return ApplyOverBlock<Kw::name>(argc, args, count, out, in);
    FERROW_BLOCK_CASE(Abs) FERROW_BLOCK_CASE(Acos) FERROW_BLOCK_CASE(Asin) FERROW_BLOCK_CASE(Atan)
    FERROW_BLOCK_CASE(Ceil) FERROW_BLOCK_CASE(Cos) FERROW_BLOCK_CASE(Cosh) FERROW_BLOCK_CASE(Exp)
    FERROW_BLOCK_CASE(Floor) FERROW_BLOCK_CASE(Ln) FERROW_BLOCK_CASE(Log) FERROW_BLOCK_CASE(Rand)
    FERROW_BLOCK_CASE(Rem) FERROW_BLOCK_CASE(Sin) FERROW_BLOCK_CASE(Sinc) FERROW_BLOCK_CASE(Sqrt)
    FERROW_BLOCK_CASE(Tan) FERROW_BLOCK_CASE(Tanh) FERROW_BLOCK_CASE(Sqr) FERROW_BLOCK_CASE(Pow)
    FERROW_BLOCK_CASE(Atan2) FERROW_BLOCK_CASE(Bias) FERROW_BLOCK_CASE(Max) FERROW_BLOCK_CASE(Min)
    FERROW_BLOCK_CASE(And) FERROW_BLOCK_CASE(Or) FERROW_BLOCK_CASE(Xor) FERROW_BLOCK_CASE(Eq)
    FERROW_BLOCK_CASE(Lt) FERROW_BLOCK_CASE(Gt) FERROW_BLOCK_CASE(Le) FERROW_BLOCK_CASE(Ge)
    FERROW_BLOCK_CASE(If) FERROW_BLOCK_CASE(Above) FERROW_BLOCK_CASE(Below) FERROW_BLOCK_CASE(Dist)
    FERROW_BLOCK_CASE(Xrot) FERROW_BLOCK_CASE(Yrot) FERROW_BLOCK_CASE(Ix) FERROW_BLOCK_CASE(Iy)
    FERROW_BLOCK_CASE(Curval) FERROW_BLOCK_CASE(R) FERROW_BLOCK_CASE(T) FERROW_BLOCK_CASE(Az)
    FERROW_BLOCK_CASE(El) FERROW_BLOCK_CASE(Cenr)
#undef FERROW_BLOCK_CASE
    default: {
      // The costlier functions, whose own work dwarfs the dispatch.
      OverBlock(argc, args, count, out, in,
                [id, argc](const double* a, const EvalContext& ctx) { return ApplyFunction(id, a, argc, ctx); });
    }
  }
}

}  // namespace Parser::detail
