/*
 * Edits a set of stroke points, keeps their Delaunay triangulation in step, and shows both as an
 * overlay and as a table. Edits of the point set share one path: MarkSelection tags the selected
 * point, the list is changed, and Rebuild triangulates and looks for the tag, because
 * triangulating reorders the list. Height edits, shifts and scalings work on the points in place
 * and leave the triangles alone, since those hold indices rather than coordinates. Indices go
 * stale after any rebuild, so the stroke edits find their point by stroke and order instead.
 */
#include "mesh/tesselation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "core/surf_map.h"
#include "core/tool_view.h"
#include "platform/c_locale.h"

namespace Tesselation {

namespace {

// The work index that marks the selected point while the list is rebuilt.
constexpr int kSelectionMark = 1;

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

double Squared(double v) { return v * v; }

TessPoint NewPoint(double x, double y, double z, int stroke, int order) {
  TessPoint p;
  p.x = x, p.y = y, p.z = z;
  p.stroke = stroke;
  p.order = order;
  return p;
}

}  // namespace

// ---- the selection across changes of the list ----

void TesselationData::MarkSelection() {
  // Tags the point itself, since its index will not survive the rebuild. The range test matters
  // after Clear, which empties the list without touching selected_; such a leftover index becomes
  // -1 here, before new points could take its place.
  if (selected_ >= 0 && static_cast<size_t>(selected_) < points_.size())
    points_[selected_].workIndex = kSelectionMark;
  else
    selected_ = -1;
}

// Expects MarkSelection to have run before the list was changed; without a tag the selection ends
// as -1. That is also how a deleted point loses its selection: its tag goes with it.
int TesselationData::Rebuild() {
  const int code = TriangulateDelaunay(points_, triangles_);
  selected_ = -1;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (points_[i].workIndex == kSelectionMark) {
      selected_ = static_cast<int>(i);
      // The tag is removed at once, so that a later rebuild cannot find two tagged points.
      points_[i].workIndex = 0;
    }
  }
  return code;
}

int TesselationData::Retriangulate() {
  MarkSelection();
  return Rebuild();
}

// ---- changes of the point set ----

bool TesselationData::AddPoint(double x, double y, double radius, double height) {
  // The comparison is strict, so a radius of 0 finds nothing and the point is added even on top of
  // another.
  if (FindPoint(x, y, radius) >= 0) return false;
  MarkSelection();
  // Until NewStroke is first called on a fresh object the stroke counter is 0, so points added
  // then belong to no stroke and Draw does not join them.
  points_.push_back(NewPoint(x, y, height, strokeCounter_, pointCounter_ + 1));
  ++pointCounter_;
  Rebuild();
  return true;
}

void TesselationData::AppendPoints(const std::vector<TessPoint>& points) {
  MarkSelection();
  for (TessPoint p : points) {
    // A work index of 1 brought in by the caller would otherwise be taken for the selection tag in
    // Rebuild.
    p.workIndex = 0;
    points_.push_back(p);
  }
  Rebuild();
}

bool TesselationData::InsertIntoStroke(int index, double height, double x, double y) {
  if (index < 0 || static_cast<size_t>(index) >= points_.size()) return false;
  MarkSelection();
  // Copied out first, because the loop raises this point's own order and push_back may move the
  // list.
  const int stroke = points_[index].stroke, order = points_[index].order;
  // Makes a gap for the new point: inserting at order 2 into orders 1, 2, 3 gives 1, 3, 4, and the
  // new point takes 2. RenumberStroke then closes any gaps the stroke had before.
  for (int i : StrokePoints(stroke))
    if (points_[i].order >= order) ++points_[i].order;
  points_.push_back(NewPoint(x, y, height, stroke, order));
  RenumberStroke(stroke);
  Rebuild();
  return true;
}

void TesselationData::DeletePoints(std::vector<int>& indices) {
  MarkSelection();
  std::sort(indices.begin(), indices.end());
  int removed = -1;
  // Runs from the highest index down, so an erase never shifts a point still to be removed. Sorted
  // indices 2, 5, 5 erase 5, pass over the repeat and then erase 2.
  for (size_t k = indices.size(); k-- > 0;) {
    const int i = indices[k];
    if (i < 0 || static_cast<size_t>(i) >= points_.size() || i == removed) continue;
    points_.erase(points_.begin() + i);
    removed = i;
  }
  Rebuild();
}

void TesselationData::DeleteStrokes(const std::vector<int>& strokes) {
  MarkSelection();
  std::erase_if(points_, [&](const TessPoint& p) { return Contains(strokes, p.stroke); });
  Rebuild();
}

bool TesselationData::SetPointByStroke(int stroke, int order, const TessPoint& point) {
  TessPoint* p = FindByStroke(stroke, order);
  if (!p) return false;
  MarkSelection();
  // Read after MarkSelection, as the assignment overwrites the work index too. Restoring it keeps
  // the selection where it was, whatever work index the given point carries. The pointer stays
  // valid because the list is not resized before Rebuild.
  const int mark = p->workIndex;
  *p = point;
  p->workIndex = mark;
  Rebuild();
  return true;
}

bool TesselationData::MovePointByStroke(int stroke, int order, double x, double y) {
  TessPoint* p = FindByStroke(stroke, order);
  if (!p) return false;
  p->x = x;
  p->y = y;
  Retriangulate();
  return true;
}

void TesselationData::Clear() {
  points_.clear();
  triangles_.clear();
  strokeCounter_ = 0;
}

// ---- look-ups ----

int TesselationData::FindPoint(double x, double y, double radius) const {
  const double r2 = radius * radius;
  // Comparing squares avoids the root. The first hit in list order wins, which need not be the
  // nearest point.
  for (size_t i = 0; i < points_.size(); ++i)
    if (Squared(points_[i].x - x) + Squared(points_[i].y - y) < r2) return static_cast<int>(i);
  return -1;
}

int TesselationData::SelectPointAt(double x, double y, double radius) {
  selected_ = FindPoint(x, y, radius);
  return selected_;
}

TesselationData::StrokeOrder TesselationData::GetStrokeAndOrder(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= points_.size()) return {};
  return {points_[index].stroke, points_[index].order};
}

bool TesselationData::GetPoint(int index, TessPoint& point) const {
  if (index < 0 || static_cast<size_t>(index) >= points_.size()) return false;
  point = points_[index];
  return true;
}

const TessPoint* TesselationData::FindByStroke(int stroke, int order) const {
  for (const TessPoint& p : points_)
    if (p.stroke == stroke && p.order == order) return &p;
  return nullptr;
}

TessPoint* TesselationData::FindByStroke(int stroke, int order) {
  // Shares the const search; the cast is valid because this overload runs only on a non-const
  // object.
  return const_cast<TessPoint*>(std::as_const(*this).FindByStroke(stroke, order));
}

bool TesselationData::GetPointByStroke(int stroke, int order, TessPoint& point) const {
  const TessPoint* p = FindByStroke(stroke, order);
  if (!p) return false;
  point = *p;
  return true;
}

std::vector<int> TesselationData::StrokePoints(int stroke) const {
  std::vector<int> indices;
  for (size_t i = 0; i < points_.size(); ++i)
    if (points_[i].stroke == stroke) indices.push_back(static_cast<int>(i));
  std::stable_sort(indices.begin(), indices.end(),
                   [&](int a, int b) { return points_[a].order < points_[b].order; });
  return indices;
}

// ---- changes that keep the triangles ----

bool TesselationData::RaisePointByStroke(int stroke, int order, double offset) {
  TessPoint* p = FindByStroke(stroke, order);
  if (!p) return false;
  p->z += offset;
  return true;
}

void TesselationData::NewStroke() {
  ++strokeCounter_;
  pointCounter_ = 0;
}

void TesselationData::RenumberStroke(int stroke) {
  int order = 0;
  // StrokePoints is evaluated once, before the loop, so writing new orders does not disturb the
  // sequence. Orders 2, 5, 9 become 1, 2, 3.
  for (int i : StrokePoints(stroke)) points_[i].order = ++order;
}

void TesselationData::OffsetXY(double dx, double dy) {
  for (TessPoint& p : points_) {
    p.x += dx;
    p.y += dy;
  }
}

// The triangles go on joining the same points. With unequal factors they need not be Delaunay any
// more until the next retriangulation.
void TesselationData::ScaleXY(double sx, double sy) {
  for (TessPoint& p : points_) {
    p.x *= sx;
    p.y *= sy;
  }
}

void TesselationData::OffsetStroke(const std::vector<int>& strokes, double offset) {
  for (TessPoint& p : points_)
    if (Contains(strokes, p.stroke)) p.z += offset;
}

void TesselationData::ScaleAltitudes(double factor) {
  for (TessPoint& p : points_) p.z *= factor;
}

void TesselationData::ScaleStrokeAltitude(const std::vector<int>& strokes, double factor) {
  for (TessPoint& p : points_)
    if (Contains(strokes, p.stroke)) p.z *= factor;
}

void TesselationData::SpanAltitudes(double low, double high) {
  double zmin = 1e20, zmax = -1e20;
  for (const TessPoint& p : points_) {
    zmin = std::min(zmin, p.z);
    zmax = std::max(zmax, p.z);
  }
  // Guards the division below. Onto 100..200, heights 10, 20, 30 become 100, 150, 200, while
  // heights all equal to 0.5 become 150.
  const bool spread = std::fabs(zmax - zmin) >= 1e-10;
  for (TessPoint& p : points_)
    p.z = spread ? (p.z - zmin) * (high - low) / (zmax - zmin) + low : p.z * (high - low) + low;
}

// ---- the overlay ----

void TesselationData::Draw(const SurfMap& surface, const ToolView& view, int flags, OverlaySink& sink) const {
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  const double zoom = view.GetZoom();
  int scrollX, scrollY, clientWidth, clientHeight;
  view.GetScrollPosition(scrollX, scrollY);
  view.GetClientSize(clientWidth, clientHeight);
  // Map units per surface cell. With edges 0 to 100 over a width of 50, dx is 2; x = 30 is then
  // cell 15, which at zoom 2 and scroll 10 lands on pixel 20. Rows are measured from the top edge,
  // as y grows upwards on the map but downwards on the screen.
  const double dx = (right - left) / surface.GetWidth();
  const double dy = (top - bottom) / surface.GetHeight();
  // Limited to the client area, which also keeps a degenerate surface's infinities out.
  auto pixel = [](double v, int limit) {
    // Written as a negation so that not-a-number also gives 0; converting it to int would be
    // undefined.
    if (!(v >= 0.0)) return 0;
    return v < limit ? static_cast<int>(v) : limit;
  };
  std::vector<OverlayPoint> screen(points_.size());
  for (size_t i = 0; i < points_.size(); ++i) {
    screen[i].x = pixel(zoom * ((points_[i].x - left) / dx) - scrollX, clientWidth);
    screen[i].y = pixel(zoom * ((top - points_[i].y) / dy) - scrollY, clientHeight);
  }

  if (flags & kShowTriangles) {
    auto flat = [&](int i) { return std::fabs(points_[i].z) < 1e-10; };
    for (const TessTriangle& t : triangles_) {
      // A triangle is left out only when all three corners are at height zero; one raised corner
      // keeps it visible.
      if ((flags & kHideFlatTriangles) && flat(t.a) && flat(t.b) && flat(t.c)) continue;
      sink.LineStrip({screen[t.a], screen[t.b], screen[t.c]}, kTriangleColour);
    }
  }

  if ((flags & kShowStrokes) && points_.size() >= 2) {
    // By stroke, then order: each stroke's consecutive points are joined. Stroke 0 (none) and
    // negative ids are never joined.
    std::vector<int> byStroke;
    for (size_t i = 0; i < points_.size(); ++i)
      if (points_[i].stroke > 0) byStroke.push_back(static_cast<int>(i));
    // The stable sort keeps list order among points that share stroke and order.
    std::stable_sort(byStroke.begin(), byStroke.end(), [&](int a, int b) {
      const TessPoint &p = points_[a], &q = points_[b];
      return p.stroke != q.stroke ? p.stroke < q.stroke : p.order < q.order;
    });
    for (size_t k = 1; k < byStroke.size(); ++k)
      if (points_[byStroke[k]].stroke == points_[byStroke[k - 1]].stroke)
        sink.Line(screen[byStroke[k - 1]], screen[byStroke[k]], kStrokeColour);
  }

  if (flags & kShowPoints) {
    for (size_t i = 0; i < points_.size(); ++i)
      if (static_cast<int>(i) != selected_) sink.Point(screen[i], 2, kPointColour);
    // The selected point comes after the others, larger and with its height beside it. The range
    // is tested again because Clear can leave an index behind.
    if (selected_ >= 0 && static_cast<size_t>(selected_) < points_.size()) {
      const OverlayPoint at = screen[selected_];
      sink.Point(at, 4, kPointColour);
      sink.Text({at.x + 4, at.y}, platform::FormatC("%0.1f", points_[selected_].z), kHeightTextColour);
    }
  }
}

// ---- the point list ----

void TesselationData::SetupPointList(PointListControl& list) const {
  const double w = list.ClientWidth() - list.ScrollArrowWidth();
  // The shares add up to 1 and each width is cut to whole pixels, so the columns do not outgrow
  // the space: 205 pixels give 34, 45, 45, 45 and 34, 203 in all.
  auto column = [w](const char* heading, double share) { return PointListColumn{heading, static_cast<int>(share * w)}; };
  list.SetColumns({column("ID", 0.17), column("X", 0.22), column("Y", 0.22), column("Alt", 0.22),
                   column("Stroke", 0.17)});
}

void TesselationData::FillPointList(PointListControl& list) const {
  const int count = static_cast<int>(points_.size());
  while (list.RowCount() > count) list.RemoveLastRow();
  // Existing rows are reused, and rows are added or removed only at the end, so the number given
  // to a new row matches its position.
  while (list.RowCount() < count) {
    const int row = list.RowCount();
    list.AppendRow(platform::FormatC("%d", row), row);
  }
  // Every row is rewritten, since a rebuild may have put another point at any index.
  for (int i = 0; i < count; ++i) {
    const TessPoint& p = points_[i];
    list.SetText(i, 0, platform::FormatC("%d", i));
    list.SetText(i, 1, platform::FormatC("%0.2f", p.x));
    list.SetText(i, 2, platform::FormatC("%0.2f", p.y));
    list.SetText(i, 3, platform::FormatC("%0.2f", p.z));
    list.SetText(i, 4, platform::FormatC("%d", p.stroke));
  }
}

}  // namespace Tesselation
