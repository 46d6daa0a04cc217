// The dialogs of the Filter menu's arithmetic on heights: Scale, Exponent, Set Value, Replace,
// Height Clip, Threshold and Flatten Block. (Offset and Span ask through the one- and two-value
// dialogs of core/value_dialogs.h.)
//
// Each declares its fields once; the commands keep a filled copy between runs.
#pragma once

#include <string>

#include "generate/surface_scale_parms.h"
#include "platform/dialog.h"

// "Surface Scaling": the scaling type and three numbers whose captions follow it: "Scale Factor:"
// alone for a single value, "High:", "Break:", "Low:" for a broken value, "Highest:" and "Lowest:"
// for a range. The fields a type does not use are disabled and uncaptioned.
class SurfaceScaleDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 465;
  static constexpr int kType = 1420;
  static constexpr int kHighLabel = 1421, kHigh = 1422;
  static constexpr int kBreakLabel = 1423, kBreak = 1424;
  static constexpr int kLowLabel = 1425, kLow = 1426;

  SurfaceScaleDlg() = default;
  explicit SurfaceScaleDlg(const SurfaceScaleParms& parms) : parms(parms) {}

  SurfaceScaleParms parms;

  void DoDataExchange(platform::DataExchange& dx) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  void Relabel(platform::DialogState& state);
};

// "Exponent Entry": the exponents above and below the sea level, the sea level, and how heights
// are preserved; the absolute low and high only while "Absolute" is chosen.
class SurfaceOperationsExponentDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 415;
  static constexpr int kLand = 1430, kSea = 1431, kSeaLevel = 1432, kMode = 1433;
  static constexpr int kLowLabel = 1434, kLow = 1435, kHighLabel = 1436, kHigh = 1437;
  static constexpr int kAbsolute = 2;

  double land = 2.0;
  double sea = 0.5;
  double seaLevel = 0.0;
  int mode = 1;  // 0 None, 1 In-Image, 2 Absolute
  double low = 0.0;
  double high = 1.0;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  void ShowAbsolute(platform::DialogState& state);
};

// "Set Value": a value and the operation that combines it with every height.
class SetValueDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1618;
  static constexpr int kValue = 1440, kOperation = 1441;

  float value = 1.0f;
  int operation = 0;  // a CombineOp

  void OnInitDialog(platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Replace Sample Range": heights within base +- variance become the new value.
class ReplaceSampleDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 458;
  static constexpr int kBase = 1445, kVariance = 1446, kNew = 1447;

  double base = 0.0;
  double variance = 0.0;
  double newValue = 0.0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Clip Surface": heights raised to Min, then lowered to Max.
class HeightClipDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 429;
  static constexpr int kMin = 1450, kMax = 1451;

  double minimum = -1.0;
  double maximum = 1.0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Threshold (Posterization)": a number of levels, or the height of one interval.
class ThresholdDataDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 490;
  static constexpr int kUnit = 1455, kValue = 1456;
  static constexpr int kLevels = 0, kMetersPerInterval = 1;

  int unit = kLevels;
  double value = 500.0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Flatten Rectangular Block": a rectangle in world units or samples (rows counted from the top
// edge) set to one level.
class FlattenBlockDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 425;
  static constexpr int kCoordinates = 1460, kTop = 1461, kLeft = 1462, kRight = 1463, kBottom = 1464;
  static constexpr int kLevel = 1465, kShrink = 1466;
  static constexpr int kWorldUnits = 0, kSamples = 1;

  int coordinates = kWorldUnits;
  double top = 0.0, left = 0.0, right = 0.0, bottom = 0.0, level = 0.0;
  int shrink = 0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};
