#include "mesh/exact_predicates.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Tesselation::predicates_detail {

namespace {

// A floating-point expansion: a sum of doubles that do not overlap, sorted by increasing
// magnitude, zeros left out (zero itself is the one component 0). Its sign is the sign of its
// last, largest component.
using Expansion = std::vector<double>;

// a + b = x + y exactly, x the rounded sum.
inline void TwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bv = x - a;
  const double av = x - bv;
  y = (a - av) + (b - bv);
}

// a * b = x + y exactly, x the rounded product (the fused multiply-add gives the rounding error).
inline void TwoProduct(double a, double b, double& x, double& y) {
  x = a * b;
  y = std::fma(a, b, -x);
}

void Finish(Expansion& h, double q) {
  if (q != 0.0 || h.empty()) h.push_back(q);
}

Expansion Difference(double a, double b) {
  double x, y;
  TwoSum(a, -b, x, y);
  Expansion h;
  if (y != 0.0) h.push_back(y);
  Finish(h, x);
  return h;
}

// h = e + b.
void Grow(const Expansion& e, double b, Expansion& h) {
  h.clear();
  double q = b;
  for (double c : e) {
    double sum, error;
    TwoSum(q, c, sum, error);
    q = sum;
    if (error != 0.0) h.push_back(error);
  }
  Finish(h, q);
}

Expansion Sum(const Expansion& e, const Expansion& f) {
  Expansion h = e, next;
  for (double b : f) {
    if (b == 0.0) continue;
    Grow(h, b, next);
    std::swap(h, next);
  }
  return h;
}

Expansion Negated(Expansion e) {
  for (double& c : e) c = -c;
  return e;
}

// h = e * b.
Expansion Scale(const Expansion& e, double b) {
  Expansion h;
  double q, error;
  TwoProduct(e[0], b, q, error);
  if (error != 0.0) h.push_back(error);
  for (size_t i = 1; i < e.size(); ++i) {
    double high, low, sum;
    TwoProduct(e[i], b, high, low);
    TwoSum(q, low, sum, error);
    if (error != 0.0) h.push_back(error);
    TwoSum(high, sum, q, error);
    if (error != 0.0) h.push_back(error);
  }
  Finish(h, q);
  return h;
}

Expansion Product(const Expansion& e, const Expansion& f) {
  Expansion h{0.0};
  for (double b : f)
    if (b != 0.0) h = Sum(h, Scale(e, b));
  return h;
}

// a * d - b * c.
Expansion Minor(const Expansion& a, const Expansion& b, const Expansion& c, const Expansion& d) {
  return Sum(Product(a, d), Negated(Product(b, c)));
}

}  // namespace

double Orient2DExact(double ax, double ay, double bx, double by, double cx, double cy) {
  const Expansion det =
      Minor(Difference(ax, cx), Difference(ay, cy), Difference(bx, cx), Difference(by, cy));
  return det.back();
}

double InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const Expansion adx = Difference(ax, dx), ady = Difference(ay, dy);
  const Expansion bdx = Difference(bx, dx), bdy = Difference(by, dy);
  const Expansion cdx = Difference(cx, dx), cdy = Difference(cy, dy);
  const Expansion alift = Sum(Product(adx, adx), Product(ady, ady));
  const Expansion blift = Sum(Product(bdx, bdx), Product(bdy, bdy));
  const Expansion clift = Sum(Product(cdx, cdx), Product(cdy, cdy));
  const Expansion det = Sum(Sum(Product(alift, Minor(bdx, bdy, cdx, cdy)), Product(blift, Minor(cdx, cdy, adx, ady))),
                            Product(clift, Minor(adx, ady, bdx, bdy)));
  return det.back();
}

}  // namespace Tesselation::predicates_detail
