// The tesselation text file: writing, and reading with every number checked.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "mesh/tesselation.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/read_guard.h"

namespace Tesselation {

namespace {

// The shortest line that adds to the lists ("v 1 2 3" and its line end) bounds what a text of a
// given size can hold.
constexpr size_t kShortestLine = 8;
// Indices are ints, and the triangulation needs about twice as many triangles as points.
constexpr size_t kMostPoints = size_t(1) << 29;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

// The line in lower case, split at runs of spaces (a tab does not split).
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : Trimmed(line)) {
    if (c == ' ') {
      if (!field.empty()) fields.push_back(std::move(field));
      field.clear();
    } else {
      field += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

std::string Quoted(const std::string& field) {
  constexpr size_t kShown = 40;
  return "\"" + (field.size() > kShown ? field.substr(0, kShown) + "..." : field) + "\"";
}

class LineReader {
 public:
  explicit LineReader(std::string* problem) : problem_(problem) {}

  void SetLine(size_t number) { line_ = number; }

  // The number the field starts with (what follows it is ignored, as in "1/1/1"); false when it
  // starts with none or the number is not finite.
  bool Decimal(const std::string& field, double& value) {
    char* end = nullptr;
    value = platform::StrToDoubleC(field.c_str(), &end);
    if (end == field.c_str()) return Fail(Quoted(field) + " is not a number");
    if (!std::isfinite(value)) return Fail(Quoted(field) + " is not a finite number");
    return true;
  }

  // The whole number the field starts with; false when it starts with none. Numbers beyond 64
  // bits read as the largest of their sign, which every range check refuses.
  bool Integer(const std::string& field, long long& value) {
    const char* first = field.c_str();
    const char* last = first + field.size();
    if (first != last && *first == '+') ++first;
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ptr == first) return Fail(Quoted(field) + " is not a whole number");
    if (result.ec == std::errc::result_out_of_range)
      value = *first == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return true;
  }

  bool Fail(const std::string& why) {
    if (problem_) *problem_ = "line " + std::to_string(line_) + ": " + why;
    return false;
  }

 private:
  std::string* problem_;
  size_t line_ = 0;
};

}  // namespace

std::string TesselationData::FileText() const {
  std::string text;
  for (size_t i = 0; i < points_.size(); ++i) {
    const TessPoint& p = points_[i];
    text += platform::FormatC("v %0.4f %0.4f %0.4f\r\n", p.x, p.y, p.z);
    text += platform::FormatC("#stroke %lu %d %d\r\n", static_cast<unsigned long>(i), p.stroke, p.order);
  }
  for (const TessTriangle& t : triangles_) text += platform::FormatC("f %d %d %d\r\n", t.a, t.b, t.c);
  return text;
}

int TesselationData::Save(const std::string& path, std::string* error) const {
  std::string why;
  if (!platform::WriteFileAtomically(path, FileText(), &why)) {
    if (error) *error = why;
    return kFileCannotOpen;
  }
  return kFileOk;
}

int TesselationData::Load(const std::string& path, std::string* problem) {
  std::string why;
  if (!platform::IsRegularFile(path, &why)) {
    if (problem) *problem = why;
    return kFileCannotOpen;
  }
  std::error_code failed;
  const uintmax_t size = std::filesystem::file_size(path, failed);
  // The text itself, then what the lists may need while the text is still held.
  if (!failed && !platform::CheckMemoryFor(size + size / kShortestLine * sizeof(TessPoint) * 2, &why)) {
    if (problem) *problem = why;
    return kFileRefused;
  }
  std::string text;
  if (!platform::ReadWholeFile(path, text, &why)) {
    if (problem) *problem = why;
    return kFileCannotOpen;
  }
  return LoadText(text, problem);
}

int TesselationData::LoadText(std::string_view text, std::string* problem) {
  if (problem) problem->clear();
  std::string why;
  // Each line adds at most one point or one triangle, and a vector may briefly hold twice that.
  if (!platform::CheckMemoryFor(text.size() / kShortestLine * sizeof(TessPoint) * 2, &why)) {
    if (problem) *problem = why;
    return kFileRefused;
  }
  LineReader reader(problem);
  std::vector<TessPoint> points;
  std::vector<TessTriangle> triangles;
  std::vector<long long> corners;  // the faces as read, checked against the points at the end
  int largestStroke = 0;
  size_t number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    reader.SetLine(++number);
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 4) continue;
    if (f[0] == "v") {
      TessPoint p;
      if (!reader.Decimal(f[1], p.x) || !reader.Decimal(f[2], p.y) || !reader.Decimal(f[3], p.z)) return kFileRefused;
      if (points.size() >= kMostPoints) {
        reader.Fail("more points than a tesselation can hold");
        return kFileRefused;
      }
      points.push_back(p);
    } else if (f[0] == "#stroke") {
      long long i, s, o;
      if (!reader.Integer(f[1], i) || !reader.Integer(f[2], s) || !reader.Integer(f[3], o)) return kFileRefused;
      if (s < 0 || s > kMaxStrokeNumber || o < 0 || o > kMaxStrokeNumber) {
        reader.Fail("the stroke " + Quoted(f[2]) + " and order " + Quoted(f[3]) + " must lie from 0 to " +
                    std::to_string(kMaxStrokeNumber));
        return kFileRefused;
      }
      // A line naming a point not read yet is passed over.
      if (i < 0 || static_cast<unsigned long long>(i) >= points.size()) continue;
      points[i].stroke = static_cast<int>(s);
      points[i].order = static_cast<int>(o);
      largestStroke = std::max(largestStroke, static_cast<int>(s));
    } else if (f[0] == "f") {
      long long a, b, c;
      if (!reader.Integer(f[1], a) || !reader.Integer(f[2], b) || !reader.Integer(f[3], c)) return kFileRefused;
      corners.insert(corners.end(), {a, b, c});
    }
  }

  // Faces must name points the file holds; otherwise the file's faces are not used at all.
  std::string note;
  for (size_t k = 0; k < corners.size() && note.empty(); ++k) {
    if (corners[k] < 0 || static_cast<unsigned long long>(corners[k]) >= points.size()) {
      note = "face " + std::to_string(k / 3 + 1) + " names point " + std::to_string(corners[k]) + ", but the file holds " +
             std::to_string(points.size()) + " points (counted from 0); the points were triangulated again";
    }
  }
  if (note.empty()) {
    triangles.reserve(corners.size() / 3);
    for (size_t k = 0; k + 2 < corners.size(); k += 3)
      triangles.push_back({static_cast<int>(corners[k]), static_cast<int>(corners[k + 1]), static_cast<int>(corners[k + 2])});
  }

  // Points of no stroke still get a pair of their own: when two of them share an order, they are
  // numbered 1, 2, ... in file order (orders already apart are kept, so a saved file reads back
  // as it was written).
  std::vector<int> loose;
  for (const TessPoint& p : points)
    if (p.stroke == 0) loose.push_back(p.order);
  std::sort(loose.begin(), loose.end());
  if (std::adjacent_find(loose.begin(), loose.end()) != loose.end()) {
    int order = 0;
    for (TessPoint& p : points)
      if (p.stroke == 0) p.order = ++order;
  }

  points_ = std::move(points);
  triangles_ = std::move(triangles);
  strokeCounter_ = largestStroke;
  pointCounter_ = 0;
  selected_ = -1;
  if (!note.empty()) {
    Rebuild();
    if (problem) *problem = note;
  }
  return kFileOk;
}

}  // namespace Tesselation
