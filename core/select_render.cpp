// Select > Render (hexagon and rectangular grids, noise) and the selection's image files.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include "core/parallel_rows.h"

#include "core/kept_dialog.h"
#include "core/select_ops.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/undo.h"
#include "core/value_dialogs.h"
#include "core/video_buffer.h"
#include "platform/atomic_file.h"
#include "platform/crt_random.h"
#include "platform/host.h"

// ---- noise, pictures --------------------------------------------------------------------------

void Selection::RenderNoise(int cell, int intensity) {
  // An empty mask has no rows to write into, so nothing is drawn and no random number is consumed.
  if (IsEmpty()) return;
  // A cell below 1 is raised to 1, because c is both the step of the two loops and a divisor; zero
  // would never advance and would divide by zero.
  const int c = std::max(cell, 1);
  const int half = c / 2;
  for (int64_t row = 0; row < height_; row += c) {
    for (int64_t column = 0; column < width_; column += c) {
      // Each cell draws three numbers in a fixed order: value, row offset, column offset. They are
      // drawn even when the sample is later dropped, so the sequence depends only on the mask's
      // size and the cell size. Reordering the draws changes the pattern obtained from a given
      // seed.
      const int r = platform::CrtRand();
      // The remainder keeps the value below the intensity: 255 gives 0 to 254. Zero is tested
      // first because it cannot be a divisor.
      const int v = intensity != 0 ? r % intensity : 0;
      // The offset runs from half - (c - 1) to half around the cell's first row: with c = 10 that
      // is row - 4 to row + 5, and with c = 1 it is exactly the row. Positions can therefore fall
      // below 0 or past the far edge, which is why the next test drops them.
      const int64_t y = row + half - platform::CrtRand() % c;
      const int64_t x = column + half - platform::CrtRand() % c;
      if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
      rows_[y][x] = static_cast<uint8_t>(v);
      previousActive_ = false;
      active_ = active_ || v != 0;
    }
  }
}

namespace {

// Grey of a colour word 0x00BBGGRR, rounded to the nearest level (truncating the float sum would
// turn some levels one lower, so a saved mask would not load back as it was).
inline uint8_t GreyOf(uint32_t colour) {
  // The lowest byte is red and the third is blue, the order of a 0x00BBGGRR word.
  const float r = float(colour & 0xFF), g = float((colour >> 8) & 0xFF), b = float((colour >> 16) & 0xFF);
  // The three factors add up to 1, so a neutral colour keeps its level: 200 in each channel gives
  // 118 + 60 + 22 + 0.5 = 200.5, which truncates to 200.
  const int grey = static_cast<int>(0.59f * g + 0.3f * r + 0.11f * b + 0.5f);
  return static_cast<uint8_t>(std::min(grey, 255));
}

// Bilinear sample with the neighbours beyond the last column or row clamped to it, so an upscaled
// picture does not fade to black along its north and east edges.
uint32_t SampleClamped(const VideoBuffer& p, float x, float y) {
  const int w = p.GetWidth(), h = p.GetHeight();
  // The base column and row are limited to the last ones, so the fraction below may exceed nothing
  // but its own pixel: for a picture 2 wide, x = 1.5 gives c = 1, c1 = 1 and fx = 0.5, and both
  // neighbours are the same pixel.
  const int c = std::min(static_cast<int>(x), w - 1), d = std::min(static_cast<int>(y), h - 1);
  const float fx = x - float(c), fy = y - float(d);
  const int c1 = std::min(c + 1, w - 1), d1 = std::min(d + 1, h - 1);
  // The first digit of each name is the column step and the second the row step: p10 is the east
  // neighbour and p01 the next row.
  const uint32_t p00 = p.GetPixel(c, d), p10 = p.GetPixel(c1, d), p01 = p.GetPixel(c, d1), p11 = p.GetPixel(c1, d1);
  uint32_t out = 0;
  // The three colour bytes are interpolated separately, so no carry passes from one channel into
  // the next. The top byte of the result stays 0.
  for (int shift = 0; shift < 24; shift += 8) {
    const float a = float((p00 >> shift) & 0xFF), b = float((p10 >> shift) & 0xFF);
    const float e = float((p01 >> shift) & 0xFF), f = float((p11 >> shift) & 0xFF);
    const float top = a * (1.0f - fx) + b * fx, bottom = e * (1.0f - fx) + f * fx;
    const int value = std::clamp(static_cast<int>(top * (1.0f - fy) + bottom * fy + 0.5f), 0, 255);
    out |= uint32_t(value) << shift;
  }
  return out;
}

}  // namespace

// Turns each pixel into a grey level and merges it into the byte at the same position. The picture
// must already be loaded; an empty picture or mask leaves bytes and flags as they were.
void Selection::CombinePicture(const VideoBuffer& picture, int mode) {
  if (IsEmpty() || picture.IsEmpty()) return;
  previousActive_ = active_;
  active_ = false;
  // A picture of the mask's own size is read pixel for pixel, so saved levels come back without
  // any interpolation.
  const bool same = picture.GetWidth() == width_ && picture.GetHeight() == height_;
  // Picture pixels per mask sample: a picture 50 wide over a mask 100 wide gives 0.5, so mask
  // column 99 samples at x = 49.5.
  const float sx = float(picture.GetWidth()) / float(width_), sy = float(picture.GetHeight()) / float(height_);
  // Rows can be handled in parallel because each one writes only its own bytes; the flags are left
  // until all rows are done.
  core::ParallelRows(0, height_, width_, [&](int y) {
    for (int x = 0; x < width_; ++x) {
      const uint32_t colour = same ? picture.GetPixel(x, y) : SampleClamped(picture, float(x) * sx, float(y) * sy);
      const uint8_t g = GreyOf(colour);
      uint8_t& b = rows_[y][x];
      switch (mode) {
        case kSelectAdd: b = std::max(b, g); break;
        // The darker of the two wins, so a white pixel keeps the existing byte and a black one
        // clears it. This differs from the arithmetic subtraction that CombineAt performs.
        case kSelectSubtract: b = std::min(b, g); break;
        default: b = g; break;
      }
    }
  });
  // Replace and Subtract can leave the mask entirely zero, so the active flag comes from a scan of
  // the result.
  active_ = AnyNonZero();
  previousActive_ = false;
}

// The picture is loaded and checked before CombinePicture touches the mask, so a failed load
// returns -1 with the selection unchanged.
int Selection::LoadImage(const std::string& path, int mode) {
  VideoBuffer picture;
  if (picture.LoadImage(path, true) != 0 || picture.IsEmpty()) return -1;
  CombinePicture(picture, mode);
  return 0;
}

// Results are -1 for a mask too small or a file that cannot be opened or committed, -2 when the
// picture has no storage, and otherwise whatever the picture writer returned.
int Selection::SaveImage(const std::string& path) const {
  if (IsEmpty() || width_ < 2 || height_ < 2) return -1;
  VideoBuffer picture(width_, height_);
  if (picture.IsEmpty()) return -2;
  core::ParallelRows(0, height_, width_, [&](int y) {
    uint8_t* out = picture.GetRow(y);
    for (int x = 0; x < width_; ++x) {
      const uint8_t b = rows_[y][x];
      // The same byte goes into all three colour channels, which GreyOf turns back into that byte
      // on loading.
      out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = b;
      out[4 * x + 3] = 0;
    }
  });
  // Written beside the target and renamed over it: a failed save leaves the old file.
  platform::AtomicFile file;
  if (!file.Open(path)) return -1;
  // The picture is written to the temporary path; only Commit puts it in place, so a writer error
  // has to return before that call.
  const int rc = picture.SaveImage(file.TempPath());
  if (rc != 0) return rc;
  return file.Commit() ? 0 : -1;
}

// ---- grids ------------------------------------------------------------------------------------

namespace {

// A black scratch picture of the mask's size with a white pen of the given thickness; null for an
// empty mask or one smaller than the picture allows.
std::unique_ptr<VideoBuffer> GridScratch(const Selection& mask, int thickness) {
  // Callers treat null as nothing to draw and leave the mask alone.
  if (mask.IsEmpty() || mask.GetWidth() < 2 || mask.GetHeight() < 2) return nullptr;
  auto picture = std::make_unique<VideoBuffer>(mask.GetWidth(), mask.GetHeight());
  if (picture->IsEmpty() || !picture->GetMemDC()) return nullptr;
  picture->Fill(0);
  picture->GetMemDC()->SetPen(0xFFFFFF, thickness);
  return picture;
}

// Merges the drawn picture into the mask sample by sample through CombineAt, so the operation
// follows the saturating and threshold rules used there. One colour byte is enough since the pen
// is white on black. With interior set the level is reversed: a line pixel of 255 becomes 0 and
// the untouched 0 inside a cell becomes 255, so the cells are selected instead of the lines.
void CombineScratch(Selection& mask, const VideoBuffer& picture, int operation, bool interior) {
  for (int y = 0; y < mask.GetHeight(); ++y)
    for (int x = 0; x < mask.GetWidth(); ++x) {
      const uint8_t p = static_cast<uint8_t>(picture.GetPixel(x, y) & 0xFF);
      mask.CombineAt(x, y, interior ? uint8_t(255 - p) : p, operation);
    }
}

}  // namespace

// Draws the outlines of flat-topped hexagons with circumradius r on a scratch picture, then merges
// it into the mask. The mask is not changed until all outlines are drawn, so overlapping edges
// count once.
void RenderSelectionHexGrid(SurfMap& surface, int r, int thickness, int ox, int oy, int operation, bool interior) {
  Selection* mask = surface.GetSelection();
  if (!mask || r < 1) return;
  auto picture = GridScratch(*mask, thickness);
  if (!picture) return;
  platform::Canvas& dc = *picture->GetMemDC();
  const int W = mask->GetWidth(), H = mask->GetHeight();
  // Column spacing is 1.5 r, row spacing is r times the square root of 3, and h is half a
  // hexagon's height. For r = 10 these are 15, 17.32 and 8.66.
  const float d = 1.5f * float(r), g = float(r) * 1.7320508f, h = float(r) * 0.8660254f;
  // Integer division puts the upper and lower corners at a whole offset from the centre: r = 10
  // gives 5, and r = 5 gives 2.
  const float half = float(r / 2);
  // The extra 3 keeps the pattern going past the far edges: W = 100 and r = 10 give 6 + 3 = 9, and
  // the inclusive loop draws ten columns with centres up to 135 beyond ox.
  const int columns = static_cast<int>(float(W) / d) + 3, rows = static_cast<int>(float(H) / g) + 3;
  float cx = float(ox);
  for (int i = 0; i <= columns; ++i, cx += d) {
    // Even columns are shifted by half a row so that neighbouring columns interlock. With r = 10
    // the right corner of one column lies at cx + 10, where the left corners of the next, at cx +
    // 15 - 5, meet it.
    float cy = float(oy) + ((i & 1) ? 0.0f : g * 0.5f);
    for (int k = 0; k <= rows; ++k, cy += g) {
      // Seven points for six corners: the first is repeated because a polyline does not close
      // itself.
      const std::vector<platform::CanvasPoint> outline = {
          {int(cx + half), int(cy + h)}, {int(cx + float(r)), int(cy)}, {int(cx + half), int(cy - h)},
          {int(cx - half), int(cy - h)}, {int(cx - float(r)), int(cy)}, {int(cx - half), int(cy + h)},
          {int(cx + half), int(cy + h)}};
      dc.Polyline(outline);
    }
  }
  CombineScratch(*mask, *picture, operation, interior);
}

// Draws vertical lines every cw samples from ox and horizontal lines every ch samples from oy,
// then merges the picture as the hexagon grid does. Cell sides below 1 are refused, since they are
// divisors in the line counts.
void RenderSelectionRectGrid(SurfMap& surface, int cw, int ch, int thickness, int ox, int oy, int operation,
                             bool interior) {
  Selection* mask = surface.GetSelection();
  if (!mask || cw < 1 || ch < 1) return;
  auto picture = GridScratch(*mask, thickness);
  if (!picture) return;
  platform::Canvas& dc = *picture->GetMemDC();
  const int W = mask->GetWidth(), H = mask->GetHeight();
  float x = float(ox);
  // The count runs past the far edge: W = 100 and cw = 30 give k from 0 to 5, so lines at 0, 30,
  // 60, 90, 120 and 150 beyond ox.
  for (int k = 0; k <= W / cw + 2; ++k, x += float(cw)) dc.DrawLine(int(x), 0, int(x), H);
  float y = float(oy);
  for (int k = 0; k <= H / ch + 2; ++k, y += float(ch)) dc.DrawLine(0, int(y), W, int(y));
  CombineScratch(*mask, *picture, operation, interior);
}

// ---- commands ---------------------------------------------------------------------------------

namespace {

// Values that last from one command to the next. The load and save commands share lastFile, so
// each one starts from the file the other last used.
struct RenderValues {
  core::KeptDialog<SelectionHexGridDlg> hex;
  core::KeptDialog<SelectionRectGridDlg> rect;
  core::KeptDialog<DoubleValEntryDlg> noise{"Render Selection Noise", "Cell Size (pixels):", 10.0, "Intensity:", 10000.0,
                                            522};
  int loadAction = 0;
  std::string lastFile;
};

// Built on first use, and the same object afterwards, so references to it stay valid after
// ResetSelectRenderValues, which assigns new contents in place.
RenderValues& Kept() {
  static RenderValues v;
  return v;
}

// Guards against a missing surface, a missing mask and an empty mask, so that commands can stop
// before an undo entry is made.
bool HasMask(DocContext& c) {
  const Selection* m = c.surface ? c.surface->GetSelection() : nullptr;
  return m && !m->IsEmpty();
}

// Adapts a change that takes the whole surface to ChangeSelectionMask, whose callback takes the
// mask. The grid renderers look the mask up through the surface themselves. The change returns
// nothing, so the callback answers 0.
int ChangeSelection(DocContext& c, const std::string& label, int kind, const std::function<void(SurfMap&)>& change) {
  return ChangeSelectionMask(c, label, kind, [&](Selection&) {
    change(*c.surface);
    return 0;
  });
}

}  // namespace

void RunSelectHexagonGrid(DocContext& c) {
  const auto asked = Kept().hex.Ask();
  if (!asked) return;
  // A reference into the answer, which therefore has to stay in scope while the values are used.
  const SelectionHexGridDlg& dlg = *asked;
  // A surface too large for a mask has nothing to draw into: no scratch picture, no undo entry.
  if (!HasMask(c)) return;
  ChangeSelection(c, "Select Hexagon Grid", Undo::kWholeSurface, [&](SurfMap& s) {
    RenderSelectionHexGrid(s, dlg.radius, dlg.thickness, dlg.offsetX, dlg.offsetY, dlg.operation, dlg.interior != 0);
  });
}

void RunSelectRectangularGrid(DocContext& c) {
  const auto asked = Kept().rect.Ask();
  if (!asked) return;
  const SelectionRectGridDlg& dlg = *asked;
  if (!HasMask(c)) return;
  ChangeSelection(c, "Select Rectangular Grid", Undo::kWholeSurface, [&](SurfMap& s) {
    RenderSelectionRectGrid(s, dlg.cellWidth, dlg.cellHeight, dlg.thickness, dlg.offsetX, dlg.offsetY,
                            dlg.operation, dlg.interior != 0);
  });
}

void RunRenderSelectionNoise(DocContext& c) {
  const auto dlg = Kept().noise.Ask([](DoubleValEntryDlg& d) {
    // NaN is handled separately because clamp passes it through, and converting NaN to int is
    // undefined. An intensity of 10000 becomes 255.
    d.value1 = std::isnan(d.value1) ? 1.0 : std::clamp(d.value1, 1.0, 100000.0);
    d.value2 = std::isnan(d.value2) ? 0.0 : std::clamp(d.value2, 0.0, 255.0);
  });
  if (!dlg) return;
  const double cell = dlg->value1, intensity = dlg->value2;
  ChangeSelection(c, "Render Selection Noise", Undo::kSelectionOnly, [&](SurfMap& s) {
    if (Selection* m = s.GetSelection()) m->RenderNoise(int(cell), int(intensity));
  });
}

platform::FileDialogRequest SelectionFileDlg::Request() const {
  platform::FileDialogRequest request;
  request.title = title;
  request.initialPath = initialName_;
  request.defaultExtension = "bmp";
  request.filters = {{"Image Files (*.bmp;*.jpg;*.png)", "*.bmp;*.jpg;*.gif;*.png"},
                     {"Windows BMP Files (*.bmp)", "*.bmp"},
                     {"JPEG Files (*.jpg)", "*.jpg"},
                     {"Portable Network Graphics Files (*.png)", "*.png"},
                     {"GIF File (*.gif)", "*.gif"},
                     {"All Files (*.*)", "*.*"}};
  request.extraLabel = "Action:";
  // The order matters: positions 0, 1 and 2 equal kSelectReplace, kSelectAdd and kSelectSubtract,
  // so the chosen index is used directly as the combine mode.
  request.extraChoices = {"Replace Selection", "Add to Selection", "Subtract from Selection"};
  request.extraChoice = std::clamp(mode, 0, 2);
  return request;
}

// On cancel the path and mode keep their earlier values; the choice is clamped so that mode stays
// within the three listed actions.
int SelectionFileDlg::DoModal() {
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(Request());
  if (!chosen.ok) return platform::IDCANCEL;
  path_ = chosen.path;
  mode = std::clamp(chosen.extraChoice, 0, 2);
  return platform::IDOK;
}

void RunLoadSelection(DocContext& c) {
  SelectionFileDlg dlg(Kept().lastFile);
  dlg.title = "Load Selection from Image File";
  dlg.mode = Kept().loadAction;
  if (dlg.DoModal() != platform::IDOK) return;
  // The action is remembered as soon as the dialog is accepted, even if the file then fails to
  // load; the file name is kept only after a successful load.
  Kept().loadAction = dlg.mode;
  const int action = dlg.mode;
  const std::string& path = dlg.GetPathName();
  // The picture is read before anything is pushed: a file that cannot be read changes nothing.
  VideoBuffer picture;
  if (!HasMask(c) || picture.LoadImage(path, true) != 0 || picture.IsEmpty()) {
    platform::AfxMessageBox("Can't open file " + path);
    return;
  }
  ChangeSelection(c, "Load Selection", Undo::kSelectionOnly,
                  [&](SurfMap& s) { s.GetSelection()->CombinePicture(picture, action); });
  Kept().lastFile = path;
}

void RunSaveSelection(DocContext& c) {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Save Selection to File";
  request.initialPath = Kept().lastFile;
  request.filters = {{"Windows Bitmap Files (*.bmp)", "*.bmp"},
                     {"Portable Network Graphics Files (*.png)", "*.png"},
                     {"All Files (*.*)", "*.*"}};
  request.defaultExtension = "bmp";
  request.overwritePrompt = true;
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok) return;
  const Selection* mask = c.surface ? c.surface->GetSelection() : nullptr;
  // Clears any earlier write error first, so that a reason added to the message below cannot come
  // from a previous save.
  platform::AtomicFile::ClearLastError();
  if (!mask || mask->SaveImage(chosen.path) < 0) {
    platform::AfxMessageBox(platform::WithWriteReason("Unable to save the file " + chosen.path + " as a selection."));
    return;
  }
  Kept().lastFile = chosen.path;
}

// Assigning a fresh object restores the dialogs' starting values, the load action and the last
// file name together.
void ResetSelectRenderValues() { Kept() = RenderValues(); }
