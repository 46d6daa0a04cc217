// The Select menu: building and reshaping the selection mask (all, none, inverse, feather, from
// the terrain, the Modify submenu), the Render submenu's grids and noise, selection image files,
// and Surface > Crop to Selection. Select Basins and Modify's Expand, Contract and Distance are
// built on the basin fill and the distance transform and are served from there
// (generate/select_commands.h).
//
// Every command asks its values (kept for the program run), then changes the mask through the
// surface-command road: the undo entry is of the selection kind for mask-only commands and of the
// whole surface for the terrain-derived ones, the grids and the crop; Reselect and Save Selection
// push none. A command refuses bad values before it pushes anything.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/kept_dialog.h"
#include "core/value_dialogs.h"
#include "platform/dialog.h"
#include "platform/host.h"

class DocCommandTable;
struct DocContext;
class SurfMap;
class Selection;

// The open-file dialog of Load Selection: an existing picture ("Image Files" first) and the
// action taken with it ("Replace Selection", "Add to Selection", "Subtract from Selection"), whose
// index is `mode`. The caller sets the title and reads the path and the mode after OK.
class SelectionFileDlg {
 public:
  explicit SelectionFileDlg(std::string initialName) : initialName_(std::move(initialName)) {}

  std::string title;
  int mode = 0;  // 0 Replace, 1 Add, 2 Subtract

  // IDOK with the chosen path and mode, IDCANCEL otherwise.
  int DoModal();
  const std::string& GetPathName() const { return path_; }
  // What the dialog asks of the desktop.
  platform::FileDialogRequest Request() const;

 private:
  std::string initialName_;
  std::string path_;
};

// "Select Height Range" (template 430).
class HeightRangeDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 430;
  static constexpr int kHow = 1246;
  static constexpr int kOperation = 1357;
  static constexpr int kMaximum = 1324;
  static constexpr int kMinimum = 1334;

  int how = 0;        // 0 Between, 1 Not Between
  int operation = 0;  // 0 Replace, 1 Add, 2 Subtract
  float maximum = 1.0f;
  float minimum = 0.0f;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Find Selection From Angle" (template 475): the two trapezoids of azimuth and elevation, each
// group editable only while its check box is set.
class SelectDirectionDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 475;
  static constexpr int kAzMinStart = 1338, kAzMaxStart = 1328, kAzMaxEnd = 1326, kAzMinEnd = 1336;
  static constexpr int kElMinStart = 1339, kElMaxStart = 1329, kElMaxEnd = 1327, kElMinEnd = 1337;
  static constexpr int kUseAzimuth = 1527, kUseElevation = 1528, kOperation = 1357;

  double azimuth[4] = {0, 20, 80, 100};  // minimum start, maximum start, maximum end, minimum end
  double elevation[4] = {0, 3, 6, 12};
  int useAzimuth = 1;
  int useElevation = 0;
  int operation = 0;

  void OnInitDialog(platform::DialogState& state) override { UpdateEnables(state); }
  void OnControlChanged(int id, platform::DialogState& state) override;
  void UpdateEnables(platform::DialogState& state);

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Inscribed Hexagon Grid Selection" (476) and "Rectangular Grid Selection" (477).
class SelectionHexGridDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 476;
  static constexpr int kRadius = 1397, kThickness = 1517, kOffsetX = 1570, kOffsetY = 1588;
  static constexpr int kOperation = 1357, kInterior = 1259;

  int radius = 20, thickness = 0, offsetX = 0, offsetY = 0, operation = 0;
  int interior = 0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

class SelectionRectGridDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 477;
  static constexpr int kWidth = 1555, kHeight = 1238, kThickness = 1517, kOffsetX = 1570, kOffsetY = 1588;
  static constexpr int kOperation = 1357, kInterior = 1259;

  int cellWidth = 20, cellHeight = 20, thickness = 0, offsetX = 0, offsetY = 0, operation = 0;
  int interior = 0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// The trapezoid weight of an angle a for the four values minimum start s1, maximum start s2,
// maximum end e2, minimum end e1: 0, a ramp up, 1, a ramp down, 0.
double TrapezoidWeight(double a, double s1, double s2, double e2, double e1);

// The grids drawn into the surface's mask, combined by the operation (Replace, Add, Subtract with
// clamping); select interior inverts the drawing. Nothing for an empty mask or a size below 1.
void RenderSelectionHexGrid(SurfMap& surface, int radius, int thickness, int offsetX, int offsetY, int operation,
                            bool interior);
void RenderSelectionRectGrid(SurfMap& surface, int cellWidth, int cellHeight, int thickness, int offsetX,
                             int offsetY, int operation, bool interior);

void RunSelectAll(DocContext& context);
void RunDeselect(DocContext& context);
void RunReselect(DocContext& context);
void RunInvertSelection(DocContext& context);
void RunFeatherSelection(DocContext& context);
void RunSelectHeightRange(DocContext& context);
void RunSelectFacingDirection(DocContext& context);
void RunSelectFlatAreas(DocContext& context);
void RunBinarizeSelection(DocContext& context);
void RunBorderSelection(DocContext& context);
void RunFlipSelectionVertically(DocContext& context);
void RunFlipSelectionHorizontally(DocContext& context);
void RunCropToSelection(DocContext& context);
void RunSelectHexagonGrid(DocContext& context);
void RunSelectRectangularGrid(DocContext& context);
void RunRenderSelectionNoise(DocContext& context);
void RunLoadSelection(DocContext& context);
void RunSaveSelection(DocContext& context);

// A change of the mask alone through the surface-command road: an undo entry of the given kind,
// no new range or texture, the views redrawn. The change's result (0, or negative to undo it).
int ChangeSelectionMask(DocContext& context, const std::string& label, int kind,
                        const std::function<int(Selection&)>& change);

// The steps the Select commands share, also those served by the folders above (generate/).
// A number a Select command keeps between runs, asked through the single value dialog.
using KeptSelectValue = core::KeptDialog<SingleValEntryDlg>;
// The Modify submenu's sized changes (Border, Expand, Contract): the size asked from the kept one;
// a size below 1 changes nothing, is not kept and pushes no undo entry; otherwise the size is kept
// and the change runs as a selection step (false from it: no memory, the mask restored).
void RunSizedSelectionChange(DocContext& context, const std::string& undoLabel, KeptSelectValue& kept,
                             const std::function<bool(Selection&, int)>& change);
// The flags after a command that derives every byte from the terrain: active when any byte is set.
void SetTerrainSelectionFlags(Selection& mask, bool wasActive);
// A byte derived from the terrain combined into the mask's byte: Replace, Add (the larger) or
// Subtract (the smaller).
uint8_t CombineTerrainByte(uint8_t b, uint8_t v, int mode);

// The kept values and the last selection file back to their start (tests).
void ResetSelectCommandValues();
void ResetSelectRenderValues();

void RegisterSelectCommands(DocCommandTable& table);
