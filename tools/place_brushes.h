// Place Brushes in Pattern: a brush stamped over the whole surface on a regular grid of
// positions, every second row shifted by an offset, each stamp's position, value and size varied
// by seeded pseudo-random adjustments.
//
// The command keeps its base brush and its pattern values until the program exits; the first run
// takes the base brush and the spacing from the current brush. Positions are in samples (x from
// the west edge, rows from the south edge); the stamps combine with the surface through the base
// brush's operation, the surface being its own source, through the selection weighting.
#pragma once

#include <cstdint>

#include "core/doc_context.h"
#include "platform/dialog.h"
#include "tools/surf_brush.h"

class DocCommandTable;
class SurfMap;

struct BrushPattern {
  // Spacing of the grid; below kMinSpacing (or not a number) it is kMinSpacing.
  static constexpr float kMinSpacing = 1.0f;
  float spacingX = 11, spacingY = 11;
  float oddOffsetX = 0, oddOffsetY = 0;  // added to the positions of the odd-numbered rows
  // Each stamp's adjustments lie evenly between minus and plus these amounts.
  float randomX = 0, randomY = 0, randomValue = 0, randomWidth = 0, randomHeight = 0;
  unsigned seed = 0;

  // The spacings raised to the floor.
  void Normalise();
  // The grid's stamps on a width x height surface.
  int64_t StampCount(int width, int height) const;
};

class PlaceBrushesInPatternDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 456;
  static constexpr int kBaseBrush = 1097;
  static constexpr int kSpacingX = 1232, kSpacingY = 1534, kOffsetX = 1231, kOffsetY = 1533;
  static constexpr int kRandomX = 1230, kRandomY = 1532, kRandomValue = 1404, kRandomWidth = 1405,
                       kRandomHeight = 1402, kSeed = 1403;

  BrushParms base;
  BrushPattern pattern;

  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// Stamps the pattern into the surface with progress "Placing Brushes" and Cancel: 0, or -1 after
// a cancel (the stamps made so far stay; the command's road puts the surface back).
int PlaceBrushesInPattern(SurfMap& surface, const BrushParms& base, const BrushPattern& pattern);

// The command: the dialog, then the pattern as one undoable step "Place Brushes In Pattern".
void RunPlaceBrushesInPattern(DocContext& context);

// Forgets the kept base brush and values: the next run starts as the program's first (tests).
void ForgetBrushPattern();

// Registers "&Place Brushes in Pattern...".
void RegisterBrushCommands(DocCommandTable& table);
