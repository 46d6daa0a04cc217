// The parameter dialogs of the Texture menu's colour adjustments, transfers, quilt map and
// stripes. Each holds its values as public members; the commands keep them from one run to the
// next.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"

// "Adjust Texture HSV": the hue change in sextants (1.0 is 60 degrees), saturation and value.
class AdjustTextureHSVDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 402;
  static constexpr int kHue = 1170;
  static constexpr int kSaturation = 1171;
  static constexpr int kValue = 1172;

  float hue = 0, saturation = 0, value = 0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Color Shift": cout = bound((cin + ofs1) * scale + ofs2, min, max).
class ColorShiftDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 409;
  static constexpr int kOffset1 = 1180;
  static constexpr int kOffset2 = 1181;
  static constexpr int kScale = 1182;
  static constexpr int kMin = 1183;
  static constexpr int kMax = 1184;
  static constexpr int kFormula = 1185;

  float offset1 = 0, offset2 = 0, scale = 1.0f, minimum = 0, maximum = 255.0f;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Scramble Color Channels": the channel transfer, as an index into ChannelTransferModes().
class ScrambleColorChannelsDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 466;
  static constexpr int kMode = 1190;

  int mode = 0;

  // "RGB --> RBG" ... "RGB --> VVV", in the order of SurfMap::TransferTextureComponents' modes.
  static const std::vector<std::string>& ChannelTransferModes();

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Transfer Texture To Height" (both transfers from the texture): how a pixel reads as a number,
// a TextureValueEncoding; a double click on an encoding takes it at once.
class TransferTextureToHeightDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 499;
  static constexpr int kFirstEncoding = 1200;  // radio k is kFirstEncoding + k

  int encoding = 0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Quilting Parameters" of the quilt map.
class QuiltingParmsDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 461;
  static constexpr int kScale = 1210;
  static constexpr int kOffset = 1211;

  float scale = 2.0f, offset = 0.5f;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// "Draw Stripes": colours, stripe width and interval in pixels (the interval at least 1) and the
// turn of the stripes in degrees.
class TextureOperationsDrawStripesDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1617;
  static constexpr int kForeground = 1220;
  static constexpr int kBackground = 1221;
  static constexpr int kWidth = 1222;
  static constexpr int kInterval = 1223;
  static constexpr int kRotation = 1224;
  // Limits that keep one drawing to a few seconds on the largest texture.
  static constexpr int kMaxWidth = 10000;
  static constexpr int kMaxInterval = 1000000;

  unsigned foreground = 0xFFFFFF, background = 0x000000;
  int width = 2, interval = 14;
  float rotation = 0.0f;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};
