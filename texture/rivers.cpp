/*
 * Spreads the colours of unselected pixels over the selection, and draws rivers over the texture
 * from drainage counts. The spreading turns the selection into a distance grid and lets the
 * distance transform carry the pixels along. The river dialog works in two stages: ComputeDrainage
 * fills flow_ and its range for one flow direction, then PaintRivers colours pixels from them with
 * the current values. Control changes go through Redraw and OnPreview to PaintRivers, so flow_ has
 * to be there before the first redraw.
 */
#include "texture/rivers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "generate/distance_transform.h"
#include "generate/flow_directions.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "shading/shade_math.h"

bool SpreadColorsToNearest(float** grid, VideoBuffer& texture) {
  if (!grid || texture.IsEmpty()) return false;
  int64_t w = 0, h = 0;
  Get2DArrayDims(grid, &w, &h, nullptr);
  // Both copies below move w * h * 4 bytes, so a grid of another size would run past the pixels or
  // leave part of them out.
  if (w != texture.GetWidth() || h != texture.GetHeight()) return false;
  // The pixels as whole words, carried along with the distances and put back.
  std::vector<uint32_t> pixels;
  try {
    pixels.resize(size_t(w) * size_t(h));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::memcpy(pixels.data(), texture.GetBits(), pixels.size() * 4);
  // The transform carries the copy, so when it fails the texture still holds its old pixels.
  if (!SquaredDistanceTransform2DCarrying(grid, pixels.data(), w)) return false;
  std::memcpy(texture.GetBits(), pixels.data(), pixels.size() * 4);
  return true;
}

int SpreadFromSelection(SurfMap& surface) {
  const Selection* selection = surface.GetSelection();
  VideoBuffer* texture = surface.GetTexture();
  // Having nothing to spread counts as success, not as an error.
  if (!selection || !selection->IsActive() || !texture || texture->IsEmpty()) return 0;
  Array2D<float> grid(selection->GetWidth(), selection->GetHeight());
  if (!grid) return -2;
  // Selected samples are to be reached, the unselected ones are the seeds.
  selection->InitDistanceGrid(grid.rows(), 0);
  return SpreadColorsToNearest(grid.rows(), *texture) ? 0 : -2;
}

// ---- River Flow -------------------------------------------------------------------------------

namespace {

// The lowest byte is printed first: the default mouth colour 0x804000 reads "004080".
std::string HexColour(unsigned bgr) {
  return platform::FormatC("%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

RiverCalcDialog::RiverCalcDialog(SurfMap* surface, SurfacePreview* preview) : surface_(surface), preview_(preview) {}

platform::DialogTemplate RiverCalcDialog::Frame() const { return platform::DialogFrame(kTemplateId, "River Setup Dialog"); }

void RiverCalcDialog::Fields(platform::FieldList& f) {
  // The read-outs start as texts of their own shape, so that they sit beside their controls.
  f.Static(kLongRivers, "Long Rivers")
      .Slider(kLength, "&River Length", 1, 999, position_)
      .Static(kLengthText, "0.0000")
      .Static(kShortRivers, "Short Rivers")
      .Colour(kMouth, "River Mouth (End) Color:", values.mouth)
      .Static(kMouthText, "000000")
      .Colour(kSource, "River Source (Start) Color:", values.source)
      .Static(kSourceText, "000000")
      .Check(kSolid, "Use Solid Background Color", values.solidBackground)
      .Colour(kBackground, "Color for Solid Background:", values.background)
      .Static(kBackgroundText, "000000")
      .Check(kUphill, "Flow Uphill", uphill);
}

void RiverCalcDialog::DoDataExchange(platform::DataExchange& dx) {
  // The slider holds the threshold in thousandths.
  if (!dx.Saving()) position_ = std::clamp(shading::TruncSat(values.threshold * 1000.0f), 1, 999);
  // The slider exchanges position_, so position_ is set before this call when loading and read
  // after it when saving.
  FieldDialog::DoDataExchange(dx);
  if (dx.Saving() && !dx.Failed()) values.threshold = float(position_) * 0.001f;
}

void RiverCalcDialog::ComputeDrainage() {
  // Emptied first, so that each early return below leaves no flow and PaintRivers draws nothing.
  flow_.reset();
  if (!surface_ || !surface_->HasStorage()) return;
  const int w = surface_->GetWidth(), h = surface_->GetHeight();
  Array2D<int32_t> counts(w, h);
  Array2D<float> flow(w, h);
  if (!counts || !flow) return;
  platform::WaitCursor wait;
  if (SurfFindDrainageArea(*surface_, counts.rows(), 32767, uphill) != 0) return;
  // The power 2/3 compresses large counts: 8 becomes 4 and 1000 becomes 100. Each row writes its
  // own cells, so rows can run in parallel.
  core::ParallelRows(0, h, w, [&](int y) {
    for (int x = 0; x < w; ++x) flow[y][x] = float(std::pow(double(counts[y][x]), 0.6666666666666666));
  });
  // The range is found in a plain loop, because lo and hi are shared by all rows.
  float lo = 1e20f, hi = -1e20f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      lo = std::min(lo, flow[y][x]);
      hi = std::max(hi, flow[y][x]);
    }
  flowMin_ = lo;
  flowMax_ = hi;
  flow_ = std::move(flow);
}

int RiverCalcDialog::PaintRivers(SurfMap& surface) const {
  VideoBuffer* texture = surface.GetTexture();
  if (!flow_ || !texture || texture->IsEmpty()) return 0;
  // The flow keeps the size the surface had when it was computed, so painting stays within what
  // both have in common.
  const int w = std::min<int>(int(flow_.width()), texture->GetWidth());
  const int h = std::min<int>(int(flow_.height()), texture->GetHeight());
  const float t = (flowMax_ - flowMin_) * values.threshold;
  const float source[3] = {float(values.source & 0xFF), float((values.source >> 8) & 0xFF),
                           float((values.source >> 16) & 0xFF)};
  const float mouth[3] = {float(values.mouth & 0xFF), float((values.mouth >> 8) & 0xFF),
                          float((values.mouth >> 16) & 0xFF)};
  core::ParallelRows(0, h, w, [&](int y) {
    for (int x = 0; x < w; ++x) {
      const float v = flow_[y][x];
      // Here flowMax_ >= v > t, so the divisor below is positive and a ends at 1 for the largest
      // flow. With flowMax_ 101, t 2 and v 51.5, a is 0.5, and the default red, 96 at the source
      // and 0 at the mouth, becomes 48.
      if (v > t) {
        // From the source colour where a river starts to the mouth colour at the largest flow.
        const float a = (v - t) / (flowMax_ - t);
        uint32_t c[3];
        for (int k = 0; k < 3; ++k)
          c[k] = uint32_t(std::clamp(shading::TruncSat(source[k] + (mouth[k] - source[k]) * a), 0, 255));
        texture->SetPixel(x, y, shading::PackRGB(c[0], c[1], c[2]));
      } else if (values.solidBackground) {
        texture->SetPixel(x, y, values.background & 0xFFFFFFu);
      }
    }
  });
  return 0;
}

void RiverCalcDialog::UpdateColourTexts(platform::DialogState& state) const {
  state.SetText(kMouthText, HexColour(values.mouth));
  state.SetText(kSourceText, HexColour(values.source));
  state.SetText(kBackgroundText, HexColour(values.background));
}

void RiverCalcDialog::UpdateLengthText(platform::DialogState& state) const {
  // Taken from the slider itself, not from values.threshold, so it doesn't depend on a data
  // exchange; position 20 reads "0.0200".
  state.SetText(kLengthText, platform::FormatC("%0.4lf", double(float(state.State(kLength)) * 0.001f)));
}

void RiverCalcDialog::Redraw(platform::DialogState& state) {
  std::string refused;
  Preview(state, refused);
}

void RiverCalcDialog::OnPreview(platform::DialogState&) {
  // A change notified while a preview runs (its pumping) waits for the next one.
  if (busy_ || !preview_) return;
  busy_ = true;
  // The destructor clears the flag on every way out, an exception included; a flag left set would
  // block all later previews.
  struct Clear {
    bool& b;
    ~Clear() { b = false; }
  } clear{busy_};
  preview_->Preview([this](SurfMap& s) { return PaintRivers(s); });
}

void RiverCalcDialog::OnInitDialog(platform::DialogState& state) {
  // Comes before Redraw, which paints from flow_.
  ComputeDrainage();
  Redraw(state);
  UpdateColourTexts(state);
  UpdateLengthText(state);
}

void RiverCalcDialog::OnControlChanged(int id, platform::DialogState& state) {
  switch (id) {
    case kLength:
      UpdateLengthText(state);
      Redraw(state);
      break;
    case kMouth:
    case kSource:
    case kBackground:
    case kSolid:
      // The colour texts are made from values, not from the controls, so they follow the redraw;
      // the length text reads its slider and can go first.
      Redraw(state);
      UpdateColourTexts(state);
      break;
    case kUphill: {
      const bool was = uphill;
      // ComputeDrainage reads the member, so it is brought up to date before the call. The areas
      // are computed again just when the direction really changed.
      uphill = state.State(kUphill) != 0;
      if (uphill != was) ComputeDrainage();
      Redraw(state);
      break;
    }
    default: break;
  }
}
