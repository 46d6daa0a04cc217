// The surface's information commands: Surface > "&Map Info..." (also the view's context menu
// "&Properties...") shows the edges, the resolution and the range and lets the user change the
// edges; Surface > "&Find Min/Max..." finds the range first.
#pragma once

#include <string>

#include "platform/dialog.h"

class DocCommandTable;
class SurfMap;
struct DocContext;

// "Map Information": the edges (editable), the resolution in degrees per sample (shown only) and
// a text of the range and size. Starts with zeros and an empty text; RunMapInfo fills it.
class MapInfoDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 445;
  static constexpr int kEdgesGroup = 1285, kLeft = 1286, kRight = 1417, kTop = 1519, kBottom = 1091;
  static constexpr int kResolutionGroup = 1287, kHorizontal = 1248, kVertical = 1548;
  static constexpr int kInfoGroup = 1288, kInfo = 1321;

  double left = 0, right = 0, top = 0, bottom = 0;
  double horizontal = 0, vertical = 0;
  std::string info;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnInitDialog(platform::DialogState& state) override;
};

// Refuses, on the data exchange, edges that cannot place a surface: a pair that is equal or not
// finite (every conversion between degrees and samples would divide by zero). True when refused.
bool RefuseEdges(platform::DataExchange& dx, int rightId, int bottomId, double left, double right, double top,
                 double bottom);

// The dialog filled from the surface: its edges, resolutions and the lines "Highest:\t%0.4f\n",
// "Lowest:\t%0.4f\n" (the cached range), "Width: %d pixels\n", "Height: %d pixels\n".
MapInfoDlg MapInfoFor(const SurfMap& surface);

// Shows the dialog; on OK new edges become the surface's as a change of its own (undo "Map
// Info", the document modified); the same edges change nothing.
void RunMapInfo(DocContext& context);
// The range with progress, then RunMapInfo (not after a cancel).
void RunFindMinMax(DocContext& context);
void RegisterMapInfoCommands(DocCommandTable& table);
