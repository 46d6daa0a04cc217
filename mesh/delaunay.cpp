#include "mesh/delaunay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "mesh/exact_predicates.h"

namespace Tesselation {

int CompareTessX(const TessPoint& p, const TessPoint& q) {
  if (p.x < q.x) return -1;
  if (p.x > q.x) return 1;
  if (p.x == q.x) return 0;
  const bool pNumber = !std::isnan(p.x), qNumber = !std::isnan(q.x);
  return pNumber == qNumber ? 0 : (pNumber ? -1 : 1);
}

bool CircumCircleContains(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3,
                          double& xc, double& yc, double& r) {
  const double orientation = Orient2D(x1, y1, x2, y2, x3, y3);
  if (orientation == 0.0) {
    xc = yc = 0.0;
    r = -1.0;
    return false;
  }
  const double ax = x1 - x3, ay = y1 - y3, bx = x2 - x3, by = y2 - y3;
  const double d = 2.0 * (ax * by - ay * bx);
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
  xc = x3 + (a2 * by - b2 * ay) / d;
  yc = y3 + (b2 * ax - a2 * bx) / d;
  r = std::hypot(x2 - xc, y2 - yc);
  const double inside = InCircle(x1, y1, x2, y2, x3, y3, xp, yp);
  return orientation > 0.0 ? inside >= 0.0 : inside <= 0.0;
}

namespace {

// The vertex at infinity shared by the ghost triangles outside the hull.
constexpr int kInfinite = -1;
// A triangle slot that a degenerate insertion left unused.
constexpr int kUnused = -2;

inline int Next(int i) { return i == 2 ? 0 : i + 1; }
inline int Prev(int i) { return i == 0 ? 2 : i - 1; }

struct Triangle {
  int v[3];  // counter-clockwise; a ghost triangle holds kInfinite in v[2]
  int n[3];  // n[i] lies across the edge from v[i + 1] to v[i + 2]
  // The insertion's epoch once in its cavity, minus the epoch once tested and kept.
  int mark = 0;
  int spare = 0;  // rounds the record to half a cache line
};

struct Position {
  double x, y;
};

// Keys along a Hilbert curve over a 65536 x 65536 grid, two bits a level from the top. The state
// is how the curve is turned within the current quadrant: bit 0 both coordinates reflected, bit 1
// the two exchanged.
struct HilbertTable {
  uint8_t entry[4][4];  // [state][x bit * 2 + y bit]: the key's two bits | the next state << 2
};

constexpr HilbertTable MakeHilbertTable() {
  HilbertTable table{};
  for (int state = 0; state < 4; ++state) {
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
      int bx = quadrant >> 1, by = quadrant & 1;
      if (state & 1) bx ^= 1, by ^= 1;
      if (state & 2) std::swap(bx, by);
      int next = state;
      if (by == 0) next ^= bx == 1 ? 3 : 2;
      table.entry[state][quadrant] = static_cast<uint8_t>(((3 * bx) ^ by) | next << 2);
    }
  }
  return table;
}

constexpr HilbertTable kHilbert = MakeHilbertTable();

uint32_t HilbertKey(uint32_t x, uint32_t y) {
  uint32_t key = 0, state = 0;
  for (int bit = 15; bit >= 0; --bit) {
    const uint8_t e = kHilbert.entry[state][((x >> bit) & 1) << 1 | ((y >> bit) & 1)];
    key = key << 2 | (e & 3);
    state = e >> 2;
  }
  return key;
}

// A small generator for the insertion order: the same order on every run.
struct SplitMix {
  uint64_t state;
  uint64_t operator()() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

// The indices of the points that can be placed, in the order of insertion: shuffled, cut into
// rounds that double in size, each round sorted along the Hilbert curve of the points' box.
std::vector<int> InsertionOrder(const TessPoint* points, int count) {
  std::vector<int> order;
  order.reserve(count);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < count; ++i) {
    const double x = points[i].x, y = points[i].y;
    if (!(std::fabs(x) <= kExactCoordinateLimit && std::fabs(y) <= kExactCoordinateLimit)) continue;
    if (order.empty()) {
      minX = maxX = x;
      minY = maxY = y;
    } else {
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    order.push_back(i);
  }
  const double side = std::max(maxX - minX, maxY - minY);
  const double scale = side > 0 ? 65535.0 / side : 0.0;
  auto grid = [scale](double v, double low) { return static_cast<uint32_t>(std::clamp((v - low) * scale, 0.0, 65535.0)); };
  std::vector<uint32_t> key(count);
  for (int i : order) key[i] = HilbertKey(grid(points[i].x, minX), grid(points[i].y, minY));

  const size_t m = order.size();
  SplitMix random{0x5EED0F7E55E11A7Eull};
  for (size_t i = m; i > 1; --i) std::swap(order[i - 1], order[random() % i]);
  std::vector<uint64_t> keyed;
  keyed.reserve(m);
  constexpr size_t kFirstRound = 64;
  for (size_t begin = 0, end; begin < m; begin = end) {
    end = m;
    while (end / 2 > begin && end / 2 >= kFirstRound) end /= 2;
    keyed.clear();
    for (size_t k = begin; k < end; ++k) keyed.push_back(uint64_t(key[order[k]]) << 32 | uint32_t(order[k]));
    std::sort(keyed.begin(), keyed.end());
    for (size_t k = begin; k < end; ++k) order[k] = static_cast<int>(keyed[k - begin] & 0xFFFFFFFFu);
  }
  return order;
}

class Builder {
 public:
  // Coordinates in insertion order.
  explicit Builder(std::vector<Position> at) : at_(std::move(at)) {
    const size_t m = at_.size();
    tris_.reserve(2 * m + 2);
    startOf_.assign(m + 1, -1);
    endOf_.assign(m + 1, -1);
  }

  void Build() {
    const int m = static_cast<int>(at_.size());
    int second = 1;
    while (second < m && Same(0, second)) ++second;
    int third = second + 1;
    while (third < m && Orient(0, second, third) == 0.0) ++third;
    if (third >= m) return;  // everything on one line: no triangle
    Start(0, second, third);
    for (int p = 1; p < m; ++p)
      if (p != second && p != third) Insert(p);
  }

  // Calls f(a, b, c) for every finite triangle, corners counter-clockwise.
  template <typename F>
  void ForEachTriangle(F f) const {
    for (const Triangle& t : tris_)
      if (t.v[0] >= 0 && t.v[1] >= 0 && t.v[2] >= 0) f(t.v[0], t.v[1], t.v[2]);
  }

 private:
  struct BoundaryEdge {
    int u, w;     // the edge as its cavity triangle runs it
    int outside;  // the triangle across it, which stays
  };

  bool Same(int a, int b) const { return at_[a].x == at_[b].x && at_[a].y == at_[b].y; }
  double Orient(int a, int b, int c) const {
    return Orient2D(at_[a].x, at_[a].y, at_[b].x, at_[b].y, at_[c].x, at_[c].y);
  }

  void Start(int a, int b, int c) {
    if (Orient(a, b, c) < 0) std::swap(b, c);
    const Triangle first{{a, b, c}, {-1, -1, -1}};
    AddTriangle(first);
    for (int k = 0; k < 3; ++k) AddTriangle({{first.v[Prev(k)], first.v[Next(k)], kInfinite}, {-1, -1, -1}});
    // Each of the four triangles meets each other one along exactly one edge.
    for (Triangle& t : tris_)
      for (int k = 0; k < 3; ++k)
        for (int o = 0; o < 4; ++o)
          if (EdgeSlot(tris_[o], t.v[Prev(k)], t.v[Next(k)]) >= 0) t.n[k] = o;
    last_ = 0;
  }

  void AddTriangle(const Triangle& t) {
    tris_.push_back(t);
  }

  // The slot k of t whose edge runs from u to w, or -1.
  static int EdgeSlot(const Triangle& t, int u, int w) {
    for (int k = 0; k < 3; ++k)
      if (t.v[Next(k)] == u && t.v[Prev(k)] == w) return k;
    return -1;
  }

  bool InConflict(int t, int p) const {
    const Triangle& tri = tris_[t];
    const int a = tri.v[0], b = tri.v[1], c = tri.v[2];
    if (c != kInfinite) {
      const Position &pa = at_[a], &pb = at_[b], &pc = at_[c], &pp = at_[p];
      return InCircle(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y, pp.x, pp.y) > 0;
    }
    // Outside the hull edge from a to b (the hull lies on its right), or on that edge itself.
    const double o = Orient(a, b, p);
    if (o != 0.0) return o > 0;
    auto between = [](double u, double w, double v) { return std::min(u, w) < v && v < std::max(u, w); };
    return at_[a].x != at_[b].x ? between(at_[a].x, at_[b].x, at_[p].x) : between(at_[a].y, at_[b].y, at_[p].y);
  }

  // A triangle in conflict with p: the finite one that holds it, or a ghost triangle whose hull
  // edge p lies beyond. -1 when p repeats a vertex (or, with inconsistent arithmetic, when nothing
  // holds it).
  int Locate(int p) {
    int t = last_, from = -1;
    if (tris_[t].v[0] == kUnused) return Scan(p);
    const size_t limit = tris_.size() + 64;
    for (size_t step = 0; step < limit; ++step) {
      const Triangle& tri = tris_[t];
      if (tri.v[2] == kInfinite) return t;
      // A random first edge each step: the walk then ends on any triangulation.
      walk_ = walk_ * 1103515245u + 12345u;
      const int first = static_cast<int>((walk_ >> 16) % 3);
      int next = -1;
      for (int e = 0; e < 3 && next < 0; ++e) {
        const int k = (first + e) % 3;
        if (tri.n[k] == from) continue;
        if (Orient(tri.v[Next(k)], tri.v[Prev(k)], p) < 0) next = tri.n[k];
      }
      if (next < 0) return RepeatsCorner(tri, p) ? -1 : t;
      from = t;
      t = next;
    }
    return Scan(p);
  }

  bool RepeatsCorner(const Triangle& tri, int p) const {
    return Same(tri.v[0], p) || Same(tri.v[1], p) || Same(tri.v[2], p);
  }

  // Locate by looking at every triangle, for a walk that went round in circles.
  int Scan(int p) {
    for (size_t t = 0; t < tris_.size(); ++t) {
      const Triangle& tri = tris_[t];
      if (tri.v[0] == kUnused || tri.v[2] == kInfinite) continue;
      if (Orient(tri.v[0], tri.v[1], p) >= 0 && Orient(tri.v[1], tri.v[2], p) >= 0 &&
          Orient(tri.v[2], tri.v[0], p) >= 0)
        return RepeatsCorner(tri, p) ? -1 : static_cast<int>(t);
    }
    for (size_t t = 0; t < tris_.size(); ++t)
      if (tris_[t].v[2] == kInfinite && InConflict(static_cast<int>(t), p)) return static_cast<int>(t);
    return -1;
  }

  void Insert(int p) {
    const int start = Locate(p);
    if (start < 0) return;
    ++epoch_;
    cavity_.clear();
    boundary_.clear();
    cavity_.push_back(start);
    tris_[start].mark = epoch_;
    for (size_t i = 0; i < cavity_.size(); ++i) {
      const Triangle& tri = tris_[cavity_[i]];
      for (int k = 0; k < 3; ++k) {
        const int across = tri.n[k];
        int& mark = tris_[across].mark;
        if (mark == epoch_) continue;
        if (mark != -epoch_ && InConflict(across, p)) {
          mark = epoch_;
          cavity_.push_back(across);
        } else {
          mark = -epoch_;
          boundary_.push_back({tri.v[Next(k)], tri.v[Prev(k)], across});
        }
      }
    }
    if (LinkBoundary()) Fill(p);
    for (const BoundaryEdge& e : boundary_) {
      startOf_[e.u + 1] = -1;
      endOf_[e.w + 1] = -1;
    }
  }

  // Indexes the boundary by its vertices. False unless every vertex starts exactly one edge and
  // ends exactly one (which exact arithmetic always gives); the point is then left out.
  bool LinkBoundary() {
    bool simple = true;
    for (size_t j = 0; j < boundary_.size(); ++j) {
      const BoundaryEdge& e = boundary_[j];
      if (startOf_[e.u + 1] >= 0 || endOf_[e.w + 1] >= 0) simple = false;
      startOf_[e.u + 1] = static_cast<int>(j);
      endOf_[e.w + 1] = static_cast<int>(j);
    }
    for (const BoundaryEdge& e : boundary_)
      if (startOf_[e.w + 1] < 0 || endOf_[e.u + 1] < 0) simple = false;
    return simple;
  }

  // Replaces the cavity by the fan of triangles joining each boundary edge to p.
  void Fill(int p) {
    const size_t count = boundary_.size();
    slots_.clear();
    for (size_t j = 0; j < count; ++j) {
      if (j < cavity_.size()) {
        slots_.push_back(cavity_[j]);
      } else {
        slots_.push_back(static_cast<int>(tris_.size()));
        AddTriangle({{kUnused, kUnused, kUnused}, {0, 0, 0}});
      }
    }
    for (size_t j = count; j < cavity_.size(); ++j) tris_[cavity_[j]] = {{kUnused, kUnused, kUnused}, {0, 0, 0}};
    for (size_t j = 0; j < count; ++j) {
      const BoundaryEdge& e = boundary_[j];
      const int slot = slots_[j];
      Triangle t{{e.u, e.w, p}, {slots_[startOf_[e.w + 1]], slots_[endOf_[e.u + 1]], e.outside}};
      Triangle& outside = tris_[e.outside];
      const int across = EdgeSlot(outside, e.w, e.u);
      if (across >= 0) outside.n[across] = slot;
      if (t.v[0] == kInfinite) {
        t = {{t.v[1], t.v[2], t.v[0]}, {t.n[1], t.n[2], t.n[0]}};
      } else if (t.v[1] == kInfinite) {
        t = {{t.v[2], t.v[0], t.v[1]}, {t.n[2], t.n[0], t.n[1]}};
      } else {
        last_ = slot;
      }
      tris_[slot] = t;
    }
  }

  std::vector<Position> at_;
  std::vector<Triangle> tris_;
  int epoch_ = 0;
  int last_ = 0;  // a finite triangle made by the last insertion
  uint32_t walk_ = 1;
  std::vector<int> cavity_;
  std::vector<BoundaryEdge> boundary_;
  std::vector<int> slots_;
  // The boundary edge that starts (ends) at vertex v, at index v + 1; -1 for none.
  std::vector<int> startOf_, endOf_;
};

}  // namespace

int TriangulateSortedPoints(const TessPoint* points, int count, std::vector<TessTriangle>& triangles) {
  triangles.clear();
  if (count < 3) return kTriangulateOk;
  try {
    const std::vector<int> order = InsertionOrder(points, count);
    // Coordinates too small for the predicates to stay exact count as 0 (they are below 1e-59).
    auto exact = [](double v) { return std::fabs(v) < kExactCoordinateFloor ? 0.0 : v; };
    std::vector<Position> at(order.size());
    for (size_t k = 0; k < order.size(); ++k) at[k] = {exact(points[order[k]].x), exact(points[order[k]].y)};
    Builder builder(std::move(at));
    builder.Build();
    // Clockwise, as the rest of the tesselation expects.
    builder.ForEachTriangle([&](int a, int b, int c) { triangles.push_back({order[a], order[c], order[b]}); });
  } catch (const std::bad_alloc&) {
    triangles.clear();
    triangles.shrink_to_fit();
    return kTriangulateNoMemory;
  }
  return kTriangulateOk;
}

int TriangulateDelaunay(std::vector<TessPoint>& points, std::vector<TessTriangle>& triangles) {
  if (points.size() < 3) {
    triangles.clear();
    return kTriangulateOk;
  }
  try {
    // The order of CompareTessX, stable: keys whose unsigned order is the order of the numbers
    // (both zeros alike, not-a-number last), with the position breaking ties.
    std::vector<std::pair<uint64_t, uint32_t>> keys(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const double x = points[i].x;
      uint64_t bits = std::bit_cast<uint64_t>(x == 0.0 ? 0.0 : x);
      bits = std::isnan(x) ? ~uint64_t(0) : ((bits >> 63) ? ~bits : bits | (uint64_t(1) << 63));
      keys[i] = {bits, static_cast<uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end());
    std::vector<TessPoint> sorted(points.size());
    for (size_t k = 0; k < keys.size(); ++k) sorted[k] = points[keys[k].second];
    points.swap(sorted);
  } catch (const std::bad_alloc&) {
    std::stable_sort(points.begin(), points.end(),
                     [](const TessPoint& p, const TessPoint& q) { return CompareTessX(p, q) < 0; });
  }
  return TriangulateSortedPoints(points.data(), static_cast<int>(points.size()), triangles);
}

}  // namespace Tesselation
