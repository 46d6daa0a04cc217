#include "fileio/fastcad_template.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "fileio/byte_order.h"

namespace FileOperations {
namespace {

// The drawing's layout: where each part starts, its record count and record size.
constexpr size_t kHeaderSize = 256;
constexpr size_t kLayers = 256, kLayerSize = 64;
constexpr size_t kLineStyles = 32, kLineStyleSize = 128;
constexpr size_t kGrids = 8, kGridSize = 64;
constexpr size_t kViews = 32, kViewSize = 256;
constexpr size_t kLayerTable = kHeaderSize;
constexpr size_t kLineStyleTable = kLayerTable + kLayers * kLayerSize;
constexpr size_t kGridTable = kLineStyleTable + kLineStyles * kLineStyleSize;
constexpr size_t kViewTable = kGridTable + kGrids * kGridSize;
constexpr size_t kReserved = kViewTable + kViews * kViewSize;

// The drawing's own entities, numbered up to the highest number of the header: a frame round the
// 1000 x 1000 drawing area and its two axes.
struct TemplateEntity {
  uint32_t number;
  std::vector<float> xy;
};
std::vector<TemplateEntity> TemplateEntities() {
  return {{6824, {0, 0, 1000, 0, 1000, 1000, 0, 1000, 0, 0}},
          {6825, {0, 500, 1000, 500}},
          {6826, {500, 0, 500, 1000}}};
}

size_t EntityBytes() {
  size_t n = 0;
  for (const TemplateEntity& e : TemplateEntities()) n += kFastCadEntityHeaderSize + 4 * e.xy.size();
  return n;
}

void PutName(uint8_t* p, const std::string& name, size_t room) { std::memcpy(p, name.data(), std::min(name.size(), room - 1)); }

std::vector<uint8_t> MakeTemplate() {
  std::vector<uint8_t> d(kFastCadTemplateSize, 0);
  const std::string id = "FCW (FastCAD for Windows) 5.14 drawing file.\r\n\x1A";
  std::memcpy(d.data(), id.data(), id.size());
  const size_t entities = kFastCadTemplateSize - EntityBytes();
  // The header: the version, where each table lies, the drawing's extents and current settings.
  uint8_t* h = d.data();
  PutLE16(h + 64, 514);
  PutLE16(h + 66, uint16_t(kHeaderSize));
  const size_t tables[][3] = {{kLayerTable, kLayers, kLayerSize},
                              {kLineStyleTable, kLineStyles, kLineStyleSize},
                              {kGridTable, kGrids, kGridSize},
                              {kViewTable, kViews, kViewSize}};
  for (size_t t = 0; t < 4; ++t) {
    PutLE32(h + 68 + 8 * t, uint32_t(tables[t][0]));
    PutLE16(h + 72 + 8 * t, uint16_t(tables[t][1]));
    PutLE16(h + 74 + 8 * t, uint16_t(tables[t][2]));
  }
  PutLE32(h + 100, uint32_t(kReserved));
  PutLE32(h + 104, uint32_t(entities - kReserved));
  PutLE32(h + 108, uint32_t(entities));
  PutLE32(h + 112, uint32_t(TemplateEntities().size()));
  const float extents[4] = {0.0f, 0.0f, 1000.0f, 1000.0f};
  for (int k = 0; k < 4; ++k) PutLEFloat(h + 116 + 4 * k, extents[k]);
  PutLE16(h + 132, 1);  // current layer: the contours'
  PutLE16(h + 134, 7);  // current colour
  PutLE16(h + 136, 0);  // current line style: solid
  PutLEFloat(h + 140, 1.0f);  // drawing units per millimetre
  PutLE32(h + kFastCadHighestEntityOffset, kFastCadTemplateHighestEntity);

  // Layers: name, colour, line style, flags (1 shown, 2 editable).
  const char* layerNames[] = {"0", "CONTOURS", "FRAME", "GRID"};
  for (size_t k = 0; k < kLayers; ++k) {
    uint8_t* l = d.data() + kLayerTable + k * kLayerSize;
    if (k < 4) PutName(l, layerNames[k], 32);
    PutLE16(l + 32, uint16_t(k < 4 ? 7 : 0));
    PutLE16(l + 34, 0);
    PutLE16(l + 36, uint16_t(k < 4 ? 3 : 0));
  }
  // Line styles: name, dash count, dash lengths.
  struct Style {
    const char* name;
    std::vector<float> dashes;
  };
  const Style styles[] = {{"SOLID", {}}, {"DASHED", {4, 2}}, {"DOTTED", {0.5f, 1.5f}}, {"DASHDOT", {4, 1, 0.5f, 1}}};
  for (size_t k = 0; k < 4; ++k) {
    uint8_t* s = d.data() + kLineStyleTable + k * kLineStyleSize;
    PutName(s, styles[k].name, 32);
    PutLE16(s + 32, uint16_t(styles[k].dashes.size()));
    for (size_t i = 0; i < styles[k].dashes.size(); ++i) PutLEFloat(s + 36 + 4 * i, styles[k].dashes[i]);
  }
  // Grids: spacing, origin, flags (1 shown, 2 snapping); the first is the drawing's.
  uint8_t* g = d.data() + kGridTable;
  PutLEFloat(g, 100.0f);
  PutLEFloat(g + 4, 100.0f);
  PutLE16(g + 16, 2);
  // Views: name, centre, width, height; the first shows the whole drawing area.
  uint8_t* v = d.data() + kViewTable;
  PutName(v, "ALL", 32);
  const float view[4] = {500.0f, 500.0f, 1000.0f, 1000.0f};
  for (int k = 0; k < 4; ++k) PutLEFloat(v + 32 + 4 * k, view[k]);

  uint8_t* e = d.data() + entities;
  for (const TemplateEntity& t : TemplateEntities()) {
    const uint32_t points = uint32_t(t.xy.size() / 2);
    PutFastCadPolylineHeader(e, points, t.number, 0, 8);
    e += kFastCadEntityHeaderSize;
    for (float f : t.xy) {
      PutLEFloat(e, f);
      e += 4;
    }
  }
  return d;
}

}  // namespace

const std::vector<uint8_t>& FastCadTemplate() {
  static const std::vector<uint8_t> bytes = MakeTemplate();
  return bytes;
}

size_t FastCadTemplateEntities() { return kFastCadTemplateSize - EntityBytes(); }

void PutFastCadPolylineHeader(uint8_t* out, uint32_t points, uint32_t number, int smoothingType,
                              int smoothingResolution) {
  std::memset(out, 0, kFastCadEntityHeaderSize);
  PutLE32(out, uint32_t(kFastCadEntityHeaderSize + 8 * points));
  PutLE16(out + 4, 3);
  PutLE16(out + 8, 4);
  PutLE32(out + 20, number);
  out[24] = uint8_t(smoothingType);
  out[25] = uint8_t(smoothingResolution);
  PutLEFloat(out + 30, float(points) - 1.0f);
  PutLE16(out + 34, uint16_t(smoothingType == 0 ? points : points - 1));
}

}  // namespace FileOperations
