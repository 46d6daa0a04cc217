// libFuzzer target for the tesselation file reader: a refused text leaves the tesselation empty
// and says why; an accepted one has triangles that name points of its own and writes a text that
// reads back to the same text; triangulated again, its points give a proper triangulation (three
// different corners to each triangle, no edge twice in one direction).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_support.h"
#include "mesh/tesselation.h"

namespace {

void CheckTriangles(const Tesselation::TesselationData& t) {
  const int n = static_cast<int>(t.Points().size());
  for (const Tesselation::TessTriangle& tri : t.Triangles()) {
    if (tri.a < 0 || tri.a >= n || tri.b < 0 || tri.b >= n || tri.c < 0 || tri.c >= n) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LimitMemory();
  Tesselation::TesselationData t;
  std::string problem;
  const int rc = t.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), &problem);
  if (rc != Tesselation::kFileOk) {
    if (rc != Tesselation::kFileRefused || problem.empty() || !t.Points().empty()) std::abort();
    return 0;
  }
  CheckTriangles(t);
  const std::string text = t.FileText();
  Tesselation::TesselationData again;
  if (again.LoadText(text) != Tesselation::kFileOk || again.FileText() != text) std::abort();
  t.Retriangulate();
  CheckTriangles(t);
  std::set<std::pair<int, int>> edges;
  for (const Tesselation::TessTriangle& tri : t.Triangles()) {
    if (tri.a == tri.b || tri.b == tri.c || tri.a == tri.c) std::abort();
    if (!edges.insert({tri.a, tri.b}).second || !edges.insert({tri.b, tri.c}).second ||
        !edges.insert({tri.c, tri.a}).second)
      std::abort();
  }
  return 0;
}
