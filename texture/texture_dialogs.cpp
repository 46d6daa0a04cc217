/*
 * Builds the Texture menu's parameter dialogs from two overrides each: Frame supplies the template
 * id and caption, and Fields ties control ids and labels to the dialog's public members. No
 * texture work is done here; the values are only gathered for the commands to use.
 */
#include "texture/texture_dialogs.h"

using platform::DialogFrame;

platform::DialogTemplate AdjustTextureHSVDlg::Frame() const { return DialogFrame(kTemplateId, "Adjust Texture HSV"); }

void AdjustTextureHSVDlg::Fields(platform::FieldList& f) {
  f.Edit(kHue, "Change in Hue: ", hue)
      .Edit(kSaturation, "Change in Saturation:", saturation)
      .Edit(kValue, "Change in Value:", value);
}

platform::DialogTemplate ColorShiftDlg::Frame() const { return DialogFrame(kTemplateId, "Color Shift"); }

void ColorShiftDlg::Fields(platform::FieldList& f) {
  // The formula line is display text only, so it has to be kept in step with the arithmetic by
  // hand. With the default values a channel of 0 to 255 passes through unchanged.
  f.Edit(kOffset1, "Color Ofs1:", offset1)
      .Edit(kOffset2, "Color Ofs2:", offset2)
      .Edit(kScale, "Color Scale:", scale)
      .Edit(kMin, "Color Min:", minimum)
      .Edit(kMax, "Color Max:", maximum)
      .Static(kFormula, "cout=bound((cin+ofs1)*scale+ofs2, min, max)");
}

// The position in this list is the value kept in `mode`, so "RGB --> gray" is 7; inserting or
// reordering entries changes what the later numbers mean.
const std::vector<std::string>& ScrambleColorChannelsDlg::ChannelTransferModes() {
  static const std::vector<std::string> modes = {
      "RGB --> RBG", "RGB --> GRB", "RGB --> GBR", "RGB --> BRG",  "RGB --> BGR",  "RGB --> HSV",  "HSV --> RGB",
      "RGB --> gray", "RGB --> RRR", "RGB --> GGG", "RGB --> BBB", "RGB --> HHH", "RGB --> SSS", "RGB --> VVV"};
  return modes;
}

platform::DialogTemplate ScrambleColorChannelsDlg::Frame() const {
  return DialogFrame(kTemplateId, "Scramble Color Channels");
}

void ScrambleColorChannelsDlg::Fields(platform::FieldList& f) {
  f.Combo(kMode, "Transfer:", ChannelTransferModes(), mode);
}

platform::DialogTemplate TransferTextureToHeightDlg::Frame() const {
  return DialogFrame(kTemplateId, "Transfer Texture To Height");
}

void TransferTextureToHeightDlg::Fields(platform::FieldList& f) {
  // `encoding` counts from kFirstEncoding, so control 1202 stands for encoding 2, the RGB combine.
  f.Radio({{kFirstEncoding, "&Grayscale Combine"},
           {kFirstEncoding + 1, "&16-bit RG Combine (POV TGA Format)"},
           {kFirstEncoding + 2, "&24-bit RGB Combine"},
           {kFirstEncoding + 3, "24-bit &BGR Combine"}},
          encoding, true);
}

platform::DialogTemplate QuiltingParmsDlg::Frame() const { return DialogFrame(kTemplateId, "Quilting Parameters"); }

void QuiltingParmsDlg::Fields(platform::FieldList& f) { f.Edit(kScale, "Scale:", scale).Edit(kOffset, "Offset:", offset); }

platform::DialogTemplate TextureOperationsDrawStripesDlg::Frame() const {
  return DialogFrame(kTemplateId, "Draw Stripes");
}

void TextureOperationsDrawStripesDlg::Fields(platform::FieldList& f) {
  // The interval runs from one stripe to the next, not across the gap: the default width 2 and
  // interval 14 leave about 12 pixels of background between stripes.
  f.Colour(kForeground, "Foreground Color:", foreground)
      .Colour(kBackground, "Background Color:", background)
      .Edit(kWidth, "Foreground Stripe Width (pix):", width, 0, kMaxWidth)
      .Edit(kInterval, "Foreground Stripe Interval (pix):", interval, 1, kMaxInterval)
      .Edit(kRotation, "Stripe Rotation (deg):", rotation);
}
