// Drawing on the texture: stripes and vector drawing files, through the texture's canvas (drawing
// y runs down from the north edge, so texture row r is drawing row height - 1 - r).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/surf_map.h"
#include "core/row_loop.h"
#include "core/video_buffer.h"
#include "texture/texture_drawing.h"
#include "platform/c_locale.h"
#include "platform/read_guard.h"
#include "shading/shade_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The widest pen a vector file may ask for, in pixels.
constexpr int kMaxVectorPenWidth = 10000;

struct Point {
  double x, y;
};

// Clips the segment a-b to the box (Liang and Barsky); false when nothing of it lies inside. A
// clipped end is put on the edge that clipped it exactly, so that a far end point, whose
// coordinates dwarf the box, still gives the edge it crosses.
bool ClipSegment(Point& a, Point& b, double x0, double y0, double x1, double y1) {
  double t0 = 0.0, t1 = 1.0;
  int edge0 = -1, edge1 = -1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t0) t0 = t, edge0 = i;
    } else if (t < t1) {
      t1 = t, edge1 = i;
    }
    if (t0 > t1) return false;
  }
  const double bounds[4] = {x0, x1, y0, y1};
  const Point start = a;
  auto onEdge = [&](Point& end, double t, int edge) {
    end = {start.x + t * dx, start.y + t * dy};
    (edge < 2 ? end.x : end.y) = bounds[edge];
  };
  if (edge0 >= 0) onEdge(a, t0, edge0);
  if (edge1 >= 0) onEdge(b, t1, edge1);
  if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))) return false;
  // With ends as far off as 1e30 the rounding of t dx alone exceeds the box by far on the axis that
  // did not clip; held to the box, every end fits an int.
  for (Point* p : {&a, &b}) {
    p->x = std::clamp(p->x, x0, x1);
    p->y = std::clamp(p->y, y0, y1);
  }
  return true;
}

// Up to three numbers after the command letter, read as "%f %f %f" would: each after optional
// blanks, the first one that is no number ending the list.
int ReadNumbers(const std::string& line, double out[3]) {
  int n = 0;
  const char* p = line.c_str() + 1;
  while (n < 3) {
    char* end = nullptr;
    const float v = platform::StrToFloatC(p, &end);
    if (end == p) break;
    out[n++] = v;
    p = end;
  }
  return n;
}

uint32_t ChannelByte(double v) { return static_cast<uint32_t>(shading::TruncSat(v)) & 0xFFu; }

}  // namespace

void VideoBuffer::DrawStripes(uint32_t foreground, uint32_t background, int width, int interval, float rotation) {
  if (IsEmpty()) return;
  // An interval below one pixel would never reach the far side.
  interval = std::max(interval, 1);
  const float a = float(rotation * kPi / 180.0);
  const float c = std::cos(a), s = std::sin(a);
  const float r = 2.0f * float(std::max(width_, height_));
  const float cx = float(width_) / 2.0f, cy = float(height_) / 2.0f;
  Fill(background);
  platform::Canvas* canvas = GetMemDC();
  if (!canvas) return;
  canvas->SetPen(foreground, width);
  // Each stripe is the line y = d from x = cx - r to cx + r, turned about the drawing origin.
  for (float v = -r; v <= r; v += float(interval)) {
    const float d = v + cy;
    canvas->DrawLine(shading::TruncSat((cx - r) * c - d * s), shading::TruncSat(d * c + (cx - r) * s),
                     shading::TruncSat((cx + r) * c - d * s), shading::TruncSat(d * c + (cx + r) * s));
  }
  ReleaseMemDC();
}

int SurfMap::DrawVectorFile(const std::string& path, std::string* problem) {
  std::string error;
  if (!platform::IsRegularFile(path, &error)) {
    if (problem) *problem = error;
    return -2;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (problem) *problem = "the file cannot be opened";
    return -2;
  }
  return DrawVectorLines(*this, in, problem);
}

int DrawVectorLines(SurfMap& surface, std::istream& in, std::string* problem) {
  auto fail = [&](int rc, const std::string& why) {
    if (problem) *problem = why;
    return rc;
  };
  in.seekg(0, std::ios::end);
  const double size = std::max<double>(double(in.tellg()), 1.0);
  in.seekg(0, std::ios::beg);
  VideoBuffer* texture = surface.GetTexture();
  if (!texture || texture->IsEmpty()) return 0;
  platform::Canvas* canvas = texture->GetMemDC();
  if (!canvas) return 0;

  const int w = texture->GetWidth(), h = texture->GetHeight();
  double left, right, top, bottom;
  surface.GetEdges(left, right, top, bottom);
  const double degreesPerColumn = (right - left) / w, degreesPerRow = (top - bottom) / h;
  auto toDrawing = [&](double lat, double lon) { return Point{(lon - left) / degreesPerColumn, (top - lat) / degreesPerRow}; };
  uint32_t colour = 0;
  int penWidth = 1;
  canvas->SetPen(colour, penWidth);
  Point current{0.0, 0.0};

  core::RowLoop loop("Drawing vector file", 5);
  struct Release {
    VideoBuffer& v;
    ~Release() { v.ReleaseMemDC(); }
  } release{*texture};
  std::string line;
  for (int64_t number = 1; std::getline(in, line); ++number) {
    if ((number & 255) == 0 && !loop.Step(in.tellg() < 0 ? size : double(in.tellg()), size)) return loop.Finish(false);
    if (line.empty()) continue;
    const char command = char(std::toupper(static_cast<unsigned char>(line[0])));
    if (command != 'C' && command != 'W' && command != 'M' && command != 'L') continue;
    double v[3] = {0, 0, 0};
    const int count = ReadNumbers(line, v);
    const int needed = command == 'C' ? 3 : (command == 'W' ? 1 : 2);
    if (count < needed) continue;
    for (int i = 0; i < needed; ++i)
      if (!std::isfinite(v[i]))
        return fail(-3, "line " + std::to_string(number) + " holds a number that is not finite");
    switch (command) {
      case 'C': {
        // Three fractions, unless any of them is above 1.
        const double k = (v[0] > 1 || v[1] > 1 || v[2] > 1) ? 1.0 : 255.0;
        colour = ChannelByte(float(v[0] * k)) | (ChannelByte(float(v[1] * k)) << 8) |
                 (ChannelByte(float(v[2] * k)) << 16);
        canvas->SetPen(colour, penWidth);
        break;
      }
      case 'W':
        if (v[0] >= kMaxVectorPenWidth + 1.0)
          return fail(-3, "line " + std::to_string(number) + " asks for a pen " + platform::FormatC("%g", v[0]) +
                              " pixels wide (at most " + std::to_string(kMaxVectorPenWidth) + ")");
        penWidth = shading::TruncSat(v[0]);
        canvas->SetPen(colour, penWidth);
        break;
      case 'M': current = toDrawing(v[0], v[1]); break;
      case 'L': {
        const Point to = toDrawing(v[0], v[1]);
        // Clipped in real numbers to the picture with a margin beyond the pen's reach, so only what
        // can show is drawn and every end point fits an int.
        const double margin = canvas->PenWidth() / 2 + 2.0;
        Point a = current, b = to;
        if (ClipSegment(a, b, -margin, -margin, w + margin, h + margin))
          canvas->DrawLine(int(std::trunc(a.x)), int(std::trunc(a.y)), int(std::trunc(b.x)), int(std::trunc(b.y)));
        current = to;
        break;
      }
    }
  }
  if (in.bad()) return fail(-2, "the file could not be read to its end");
  return 0;
}
