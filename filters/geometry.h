// Geometric operations: the operations that move samples rather than change their values (flips,
// half and quarter turns, the toroidal shift) and the cosine distortions that prepare a surface for
// mapping onto a sphere and undo that.
//
// The moves leave the selection's weights where they are; the flips and the shift afterwards make
// the selection active exactly when some weight is not 0 (and forget the earlier state), as the
// weights no longer follow the heights they were drawn on. The distortions change values along
// each row and write them through the selection weighting. The texture is recomputed from the
// moved heights afterwards (by the command).
#pragma once

#include "platform/dialog.h"

class DocCommandTable;
struct DocContext;

// "Enter Surface Rotation Factors": the toroidal shift's counts, kept between runs (0 at first).
class SurfRotateDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 481;
  static constexpr int kX = 1760, kY = 1761;

  int x = 0, y = 0;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// Surface > Rotate: "&180°" (undo "Flip Diagonal"), "&90° Clockwise" ("Rotate Clockwise"), "90°
// &Counterclockwise" ("Rotate Counterclockwise"), "Flip &Horizontally" ("Flip Horizontal"), "Flip
// &Vertically" ("Flip Vertical"); Filter > Other > "&Toroidal Rotation..." ("Rotate") and
// "&Cosine Distortion..." ("Cosine Distortion", or with Shift held the inverse, "Inv Cosine
// Distort").
void RunRotate180(DocContext& context);
void RunRotateClockwise(DocContext& context);
void RunRotateCounterclockwise(DocContext& context);
void RunFlipHorizontal(DocContext& context);
void RunFlipVertical(DocContext& context);
void RunToroidalRotation(DocContext& context);
void RunCosineDistortion(DocContext& context);
// The kept shift back to 0, 0 (tests).
void ResetGeometryValues();
void RegisterGeometryCommands(DocCommandTable& table);
