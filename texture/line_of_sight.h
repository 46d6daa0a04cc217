// The line-of-sight mask: which samples of the surface an observer at a latitude, longitude and
// height sees over the curved earth of the document's earth model, within a sector of azimuths
// and a band of elevation angles. Rays leave the observer in sample space (azimuth 0 up the
// columns, 90 along the rows), a fraction of a sample spacing a step; every point is taken to
// the observer's local frame (east, north, up) and seen at the angle atan2(up, horizontal). A point
// is visible when its angle is no lower than the highest ground angle seen before it on its ray.
//
// The result is painted into the texture: white marks on a texture cleared to black, or a red
// tint over the texture as it is; a yellow cross marks the observer. With altitude slices the
// command computes a sequence of frames, each asking which points at a given altitude above the
// ellipsoid can be seen, and may save every frame as an image "SLC%05d." + "BMP" or "PNG".
#pragma once

#include <string>

#include "platform/dialog.h"

class CGeoid;
class SurfMap;
struct DocContext;

struct LineOfSightParms {
  double latitude = 35.5, longitude = -117.0;  // degrees
  double altitude = 20.0;                      // metres
  bool aboveGround = true;                     // the altitude counts from the ground below the observer
  double clipLow = -100000.0, clipHigh = 100000.0;  // only ground heights low < h <= high are marked
  double azimuthStart = 0.0, azimuthEnd = 359.99;   // degrees clockwise from north
  unsigned azimuthSteps = 1500;
  double elevationStart = -90.0, elevationEnd = 90.0;  // degrees, in either order
  bool clearImage = true;
  double supersample = 1.5;  // ray steps per sample spacing
  bool slices = false;
  double initialAltitude = 0.0, finalAltitude = 10000.0;  // metres above the ellipsoid
  int frames = 11;
  int sequence = -1;  // number of the first saved frame; negative saves nothing
  int sequenceType = 0;  // 0 "BMP", 1 "PNG"
  std::string directory;
};

// "Line Of Sight Mask Calculation".
class LOSMaskDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 444;
  static constexpr int kLatitude = 1275;
  static constexpr int kLongitude = 1307;
  static constexpr int kAltitude = 1063;
  static constexpr int kAboveGround = 1062;
  static constexpr int kClipLow = 1335;
  static constexpr int kClipHigh = 1325;
  static constexpr int kAzimuthStart = 1074;
  static constexpr int kAzimuthEnd = 1073;
  static constexpr int kAzimuthSteps = 1389;
  static constexpr int kElevationStart = 1190;
  static constexpr int kElevationEnd = 1189;
  static constexpr int kClearImage = 1106;
  static constexpr int kSupersample = 1498;
  static constexpr int kSlices = 1474;
  static constexpr int kInitialAltitude = 1477;
  static constexpr int kFinalAltitude = 1475;
  static constexpr int kFrames = 1476;
  static constexpr int kSequence = 1479;
  static constexpr int kSequenceType = 1478;
  static constexpr int kDirectory = 1366;
  static constexpr int kDirectoryText = 1367;
  // More rays, or finer steps, than these would keep one frame busy for minutes between two
  // looks at the Cancel button.
  static constexpr unsigned kMaxAzimuthSteps = 10000000;
  static constexpr double kMaxSupersample = 100.0;

  LineOfSightParms values;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  void Enable(platform::DialogState& state) const;
};

// Paints one frame into the surface's texture; the observer at `observerHeight` metres above the
// ellipsoid, a slice at `sliceAltitude` when the parameters ask for slices. Moves the earth model's
// origin to the observer and leaves it there. Rays run in parallel, in blocks between which the
// progress ("Calculating Line of Sight") moves and Cancel is looked at; the marks are the serial
// ones at any thread count. 0, or 27 after a cancel (the cancel cleared; the frame is painted as
// far as its rays came).
int ComputeLineOfSightMask(SurfMap& surface, double observerHeight, double sliceAltitude, CGeoid& geoid,
                           const LineOfSightParms& parms);

// Texture > Gray Maps > "&Line Of Sight Mask...": the dialog, then every frame, each saved when a
// sequence is asked for; one texture undo step for the whole command.
void RunLineOfSightMask(DocContext& context);
