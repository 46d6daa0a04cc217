/*
 * Loads a picture and merges it into a surface as heights. RunApplyImage asks for the settings,
 * copies them and runs ApplyImageToSurface through RunSurfaceChange. For each sample a pixel is
 * fetched by stretching or tiling, ImagePixelToValue turns it into a number, and CombineValues
 * merges that with the old height. The picture is checked before the first height is written, and
 * the rows can then run in parallel because they share just the picture and the settings, which
 * they only read.
 */
#include "filters/apply_image.h"

#include <cmath>
#include <cstdint>

#include "core/combine.h"
#include "core/combo_fillers.h"
#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/kept_dialog.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/video_buffer.h"
#include "platform/host.h"

// The type decides which channel weighs most. Pure red (255, 0, 0) gives 0.3 as grayscale, about
// 0.0039 for type 1, about 0.000015 for type 2 and 0.996 for type 3. The top byte is ignored
// throughout.
float ImagePixelToValue(int pixel, int type) {
  const uint32_t p = uint32_t(pixel);
  const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
  constexpr float kTwoToMinus24 = 5.9604645e-8f;
  switch (type) {
    case 1: return float(p & 0xFFFF) * 1.5259022e-5f;
    // A 24-bit integer fits a float exactly, and the factor is a power of two, so no rounding
    // occurs; the largest result stays just under 1.
    case 2: return float(p & 0xFFFFFF) * kTwoToMinus24;
    case 3: return float(r * 65536 + g * 256 + b) * kTwoToMinus24;
    default: return (0.3f * float(r) + 0.59f * float(g) + 0.11f * float(b)) * 0.003921569f;
  }
}

namespace {

// The picture's pixel at (u, v), interpolated channel by channel: along x at each of the two rows,
// each truncated to a whole number, then along y, truncated to a byte. Pixels beyond the picture
// count as 0.
uint32_t Stretched(const VideoBuffer& image, float u, float v) {
  const float fu = std::floor(u), fv = std::floor(v);
  const int x = int(fu), y = int(fv);
  const float fx = u - fu, fy = v - fv;
  const uint32_t p00 = image.GetPixel(x, y), p10 = image.GetPixel(x + 1, y);
  const uint32_t p01 = image.GetPixel(x, y + 1), p11 = image.GetPixel(x + 1, y + 1);
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    auto c = [shift](uint32_t p) { return float((p >> shift) & 0xFF); };
    // The truncation here changes results: with 10 and 11 in one row, 11 and 12 in the other and
    // both fractions 0.5, the rows give 10 and 11 and the pixel 10, where unrounded rows would
    // give 11.
    const int south = int(c(p00) * (1.0f - fx) + c(p10) * fx);
    const int north = int(c(p01) * (1.0f - fx) + c(p11) * fx);
    out |= (uint32_t(int(float(south) * (1.0f - fy) + float(north) * fy)) & 0xFF) << shift;
  }
  return out;
}

}  // namespace

int ApplyImageToSurface(SurfMap& surface, const std::string& name, const ApplyImageParms& parms) {
  platform::WaitCursor wait;
  VideoBuffer image;
  const int loaded = image.LoadImage(name);
  // A nonzero load result alone is no failure: if the image holds pixels, the work goes on.
  if (loaded != 0 && image.IsEmpty()) return loaded == -2 ? -2 : -1;
  if (image.GetWidth() < 2 || image.GetHeight() < 2) return -2;
  if (!surface.HasStorage()) return 0;
  const int w = surface.GetWidth(), h = surface.GetHeight(), iw = image.GetWidth(), ih = image.GetHeight();
  // A surface of one column (or row) takes the picture's first one.
  const float across = w > 1 ? float(iw - 1) / float(w - 1) : 0.0f;
  // Dividing by size minus one makes the outer samples meet the outer pixels: 3 picture rows over
  // 5 surface rows give a step of 0.5, so v runs 0, 0.5, 1, 1.5, 2.
  const float down = h > 1 ? float(ih - 1) / float(h - 1) : 0.0f;
  const uint8_t* bits = image.GetBits();
  core::ParallelRows(0, h, int64_t(w) * 8, [&](int y) {
    surface.SetRowSamples(y, 0, w, [&](int x, float old) {
      uint32_t pixel;
      if (parms.fit == ApplyImageParms::kStretch) {
        const float u = float(x) * across, v = float(y) * down;
        pixel = u < float(iw) && v < float(ih) ? Stretched(image, u, v) : 0;
      } else {
        // The remainder repeats the picture: with iw = 3, x = 7 reads column 1. The stored bytes
        // are reordered to put red lowest, as ImagePixelToValue expects: 10 20 30 FF becomes
        // 0xFF102030.
        const uint8_t* p = bits + (int64_t(y % ih) * iw + x % iw) * 4;
        pixel = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16 | uint32_t(p[3]) << 24;
      }
      // Scale comes before offset: a value of 0.5 with scale 100 and offset -20 enters the combine
      // as 30.
      const float value = ImagePixelToValue(int(pixel), parms.type) * parms.scale + parms.offset;
      return CombineValues(old, value, unsigned(parms.operation));
    });
  });
  return 0;
}

// ---- the dialog --------------------------------------------------------------------------------

platform::DialogTemplate EmbossImageDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Emboss Image Onto Surface");
}

void EmbossImageDlg::Fields(platform::FieldList& f) {
  f.Edit(kName, "File Name:", name)
      .Button(kBrowse, "&...")
      .Combo(kType, "Type:", {"Grayscale", "RG16", "RGB24", "BGR24"}, parms.type)
      .Combo(kFit, "Fit:", {"Stretch", "Tile"}, parms.fit)
      .Edit(kScale, "Scale:", parms.scale)
      .Edit(kOffset, "Offset:", parms.offset)
      .Combo(kOperation, "&Operation:", OperationComboItems(), parms.operation);
}

void EmbossImageDlg::OnInitDialog(platform::DialogState& state) {
  // The name can't be typed; it changes through the browse button, which writes the chosen path
  // into this control.
  state.Enable(kName, false);
  FillOperationCombo(state, kOperation, parms.operation);
}

void EmbossImageDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != kBrowse) return;
  platform::FileDialogRequest request;
  request.title = "Select image to apply";
  request.defaultExtension = "bmp";
  request.initialPath = state.Text(kName);
  request.filters = {{"Image Files (*.bmp;*.jpg;*.png)", "*.bmp;*.jpg;*.gif;*.png"}, {"All Files (*.*)", "*.*"}};
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (chosen.ok) state.SetText(kName, chosen.path);
}

// ---- the command -------------------------------------------------------------------------------

namespace {

core::KeptDialog<EmbossImageDlg>& Kept() {
  static core::KeptDialog<EmbossImageDlg> kept;
  return kept;
}

}  // namespace

void RunApplyImage(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = Kept().Ask();
  if (!dlg) return;
  // The work uses copies of the name and settings, and the name is needed again for the messages
  // below.
  const std::string name = dlg->name;
  const ApplyImageParms parms = dlg->parms;
  const int rc = RunSurfaceChange(context, "Apply Image", [&](SurfMap& s) { return ApplyImageToSurface(s, name, parms); });
  if (rc == -1)
    platform::AfxMessageBox("Unable to load image\n" + (name.empty() ? std::string("(no file chosen)") : name));
  else if (rc == -2)
    platform::AfxMessageBox("The image must be at least 2 x 2 pixels\n" + name);
}

// Assigning a fresh dialog also forgets the last picture's name.
void ResetApplyImageValues() { Kept().Values() = EmbossImageDlg(); }

void RegisterApplyImageCommands(DocCommandTable& table) { table.SetOperation(cmd::kCmdApplyImage, RunApplyImage); }
