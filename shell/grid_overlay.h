// The two grid overlays laid over the surface: flat-topped hexagons and a rectangular grid.
//
// Both draw into a canvas in the drawing's own pixel coordinates (x to the right, y downward from
// the north edge of the surface at the given zoom), in two passes with solid pens: the contrast
// lines first, then the edge lines on top. Offsets and spacings are in pixels (units 0) or degrees
// (units 1, converted through the surface's edges). The view draws them into its overlay layer on
// every render, scrolled so that they line up with the surface; the two overlay commands can paint
// a grid once into the texture at zoom 1.
//
// Only the part of the grid that falls inside the canvas is drawn, so a large zoomed surface costs
// what the window shows. Spacings below one pixel, and a degree span of zero, draw nothing: such a
// grid would be solid and its line count unbounded.
#pragma once

#include <cstdint>

#include "shell/grid_settings.h"
#include "platform/canvas.h"
#include "platform/dialog.h"

class SurfMap;
class FerrowDoc;
struct DocContext;

struct GridEdges {
  float west = 0, east = 0, north = 0, south = 0;
};

struct GridPens {
  uint32_t edgeColour = 0;
  int edgeWidth = 1;
  uint32_t contrastColour = 0;
  int contrastWidth = 1;
};

// Where a drawing lands: drawing point (x, y) goes to canvas pixel (x - originX, y - originY).
struct GridTarget {
  platform::Canvas* canvas = nullptr;
  int originX = 0;
  int originY = 0;
};

void DrawHexGridOverlay(GridTarget& target, int width, int height, int units, float xOffset, float yOffset,
                        float radius, const GridEdges& edges, const GridPens& pens);
void DrawRectGridOverlay(GridTarget& target, int width, int height, int units, float xOffset, float yOffset,
                         float xInterval, float yInterval, const GridEdges& edges, const GridPens& pens);

// The document's grids at a zoom: the drawing is trunc(W x zoom) by trunc(H x zoom) pixels.
void DrawHexGrid(const HexGridSettings& grid, const SurfMap& surface, GridTarget& target, double zoom);
void DrawRectGrid(const RectGridSettings& grid, const SurfMap& surface, GridTarget& target, double zoom);

// The rows the two grid dialogs share, under the same control ids: the offsets, the pens and the
// two check boxes. The colours and the shown flag pass through the dialog and reach the settings
// only once every field of the dialog has read.
template <typename Settings>
class GridOverlayDlg : public platform::FieldDialog {
 public:
  enum : int {
    kUnits = 1524, kEdgeWidth = 1553, kEdgeColourButton = 1116, kEdgeSwatch = 1503, kContrastWidth = 1135,
    kContrastColourButton = 1134, kContrastSwatch = 1504, kXOffset = 1570, kXUnitLabel = 1571, kYOffset = 1588,
    kYUnitLabel = 1589, kOnScreen = 1163, kPaint = 1362,
  };
  Settings grid;
  int paintIntoTexture = 0;

  void DoDataExchange(platform::DataExchange& dx) override;

 protected:
  void UnitRow(platform::FieldList& f);
  void OffsetRows(platform::FieldList& f);
  void PenRows(platform::FieldList& f);
  void CheckRows(platform::FieldList& f, const char* onScreen, const char* paint);
  // The two Color... buttons choose their swatch's colour.
  void PickPenColour(int id, platform::DialogState& state);

 private:
  unsigned edgeColour_ = 0, contrastColour_ = 0;
  int shown_ = 0;
};

// "Inscribed Hexagon Grid Overlay".
class HexDataDlg : public GridOverlayDlg<HexGridSettings> {
 public:
  static constexpr int kTemplateId = 431;
  static constexpr int kRadius = 1397;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
};

// "Rectangular Grid Overlay".
class RectGridOverlayDlg : public GridOverlayDlg<RectGridSettings> {
 public:
  static constexpr int kTemplateId = 463;
  static constexpr int kXInterval = 1569, kYInterval = 1587, kYIntervalUnitLabel = 1586;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
};

// The document commands "&Hex Grid..." and "&Rectangular Grid...": edit the
// settings; with "Paint Into Texture Map" ticked the grid is painted once into the texture at
// zoom 1, as an undoable texture change. 0 after OK, -1 after Cancel.
int RunHexGridOverlay(DocContext& context);
int RunRectGridOverlay(DocContext& context);
