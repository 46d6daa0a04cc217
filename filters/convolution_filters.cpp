/*
 * Turns filter commands into changes of the surface heights. Each command builds its settings,
 * from a fixed preset or from a dialog kept between calls, and hands RunSurfaceChange a lambda
 * that does the work and returns a code, 0 for success. The convolutions and the unsharp mask
 * compute into memory of their own and touch the heights only once the result is complete, while
 * the Gaussian blur works on the surface's rows directly. The dialogs are held in function
 * statics, so a command and the function returning its filled dialog share one set of kept values.
 */
#include "filters/convolution_filters.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <new>
#include <vector>

#include "core/kept_dialog.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/value_dialogs.h"
#include "filters/convolution_kernel.h"
#include "filters/convolution_kernel_edit_dlg.h"
#include "filters/scratch_memory.h"
#include "filters/gaussian_blur.h"
#include "platform/host.h"

namespace {

// A convolution as a surface change; without memory for its scratch grid the router tells the user.
void Convolve(DocContext& context, const char* label, const ConvolutionKernel& kernel) {
  // The kernel is captured by reference, and a preset is a temporary that lives only until
  // Convolve returns, so the lambda must not be stored for later use.
  RunSurfaceChange(context, label, [&kernel](SurfMap& s) {
    const int rc = s.Convolve(kernel);
    if (rc == -2) throw std::bad_alloc();
    return rc;
  });
}

// SetSize comes first because both presets depend on the size; the scale of 1 passed here is only
// a start. For size 3 a blur ends with scale 1/9, and a sharpen with eight weights of -1 around a
// 9, which sum to 1, so flat ground keeps its height.
ConvolutionKernel Preset(int size, bool sharpen) {
  ConvolutionKernel k;
  k.SetSize(size, 1.0f, 0, 0);
  if (sharpen) k.SetHighpass();
  else k.SetBlur();
  return k;
}

core::KeptDialog<ConvolutionKernelEditDlg>& KeptKernel() {
  static core::KeptDialog<ConvolutionKernelEditDlg> kept;
  return kept;
}

core::KeptDialog<SingleValEntryDlg>& KeptSigma() {
  static core::KeptDialog<SingleValEntryDlg> kept("Gaussian Blur", "sigma:", 1.0, 426);
  return kept;
}

core::KeptDialog<DoubleValEntryDlg>& KeptUnsharp() {
  static core::KeptDialog<DoubleValEntryDlg> kept("Unsharp Mask", "Standard Deviation:", 1.0, "Weighting Value (%):",
                                                  100.0, 501);
  return kept;
}


// A value that is not at least 0 becomes 0, one above `most` becomes `most`, as a float.
double Limited(double v, double most) { return static_cast<float>(v >= 0.0 ? std::min(v, most) : 0.0); }

}  // namespace

void RunBlurSome(DocContext& c) { Convolve(c, "Blur Some", Preset(3, false)); }
void RunBlurMore(DocContext& c) { Convolve(c, "Blur More", Preset(5, false)); }
void RunBlurLots(DocContext& c) { Convolve(c, "Blur Lots", Preset(7, false)); }
void RunSharpenSome(DocContext& c) { Convolve(c, "Sharpen Some", Preset(3, true)); }
void RunSharpenMore(DocContext& c) { Convolve(c, "Sharpen More", Preset(5, true)); }
void RunSharpenLots(DocContext& c) { Convolve(c, "Sharpen Lots", Preset(7, true)); }

void RunGeneralConvolution(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptKernel().Ask();
  if (!dlg) return;
  Convolve(context, "Convolution", dlg->kernel);
}

void RunGaussianBlur(DocContext& context) {
  if (!context.surface) return;
  // A NaN fails the v >= 0 test in Limited and becomes 0, so the blur never receives one; 250
  // becomes 100.
  const auto dlg = KeptSigma().Ask([](SingleValEntryDlg& d) { d.value = Limited(d.value, 100.0); });
  if (!dlg) return;
  platform::WaitCursor wait;
  const float sigma = static_cast<float>(dlg->value);
  RunSurfaceChange(context, "Gaussian Blur", [sigma](SurfMap& s) {
    // This must come before GetRows()[0], which needs a first row to exist.
    if (!s.HasStorage()) return 0;
    core::RowLoop loop("Gaussian Blur", 10);
    const auto steps = [&loop](int64_t done, int64_t total) { return loop.Step(done, total); };
    const Selection* mask = s.GetSelection();
    const int rc = mask && mask->IsActive()
                       ? BlurGaussianMasked(s.GetRows()[0], s.GetWidth(), s.GetHeight(), sigma,
                                            s.GetSelection()->GetBits(), steps)
                       : BlurGaussian(s.GetRows()[0], s.GetWidth(), s.GetHeight(), sigma, steps);
    return loop.Finish(rc == 0);
  });
}

SingleValEntryDlg GaussianBlurDialog() { return KeptSigma().Fill(); }
DoubleValEntryDlg UnsharpMaskDialog() { return KeptUnsharp().Fill(); }

void RunUnsharpMask(DocContext& context) {
  if (!context.surface) return;
  const auto dlg = KeptUnsharp().Ask([](DoubleValEntryDlg& d) {
    d.value1 = Limited(d.value1, 100.0);
    d.value2 = Limited(d.value2, 400.0);
  });
  if (!dlg) return;
  platform::WaitCursor wait;
  const float sigma = static_cast<float>(dlg->value1), percent = static_cast<float>(dlg->value2);
  RunSurfaceChange(context, "Unsharp Mask", [sigma, percent](SurfMap& s) {
    const int rc = s.UnsharpMask(sigma, percent);
    if (rc == -2) throw std::bad_alloc();
    return rc;
  });
}

// The heights moved away from their blur by the weighting as a share: h + a (h - blurred), a the
// percentage / 100, so 100 doubles the detail the blur takes away and 0 keeps the heights.
int SurfMap::UnsharpMask(float sigma, float percent) {
  if (!rows_) return 0;
  const int64_t w = width_;
  std::vector<float> blurred;
  if (!filters::RoomFor(uint64_t(w * height_) * sizeof(float))) return -2;
  try {
    // One range starting at rows_[0] covers the whole grid, so the surface's rows must lie one
    // after another in a single block.
    blurred.assign(rows_[0], rows_[0] + w * height_);
  } catch (const std::bad_alloc&) {
    return -2;
  }
  core::RowLoop loop("Unsharp Mask", 9);
  int rc = 0;
  try {
    rc = BlurGaussian(blurred.data(), width_, height_, sigma,
                      [&loop](int64_t done, int64_t total) { return loop.Step(done, total); });
  } catch (const std::bad_alloc&) {
    return -2;
  }
  // Only the copy has been blurred so far, so stopping here leaves the heights as they were.
  if (rc != 0) return loop.Finish(false);
  // h + a (h - b) is regrouped as (1 + a) h - a b. At 50 percent the factors are 1.5 and 0.5, so a
  // height of 10 with a blur of 8 becomes 15 - 4 = 11.
  const float k2 = percent / 100.0f, k1 = 1.0f + k2;
  const bool completed = loop.QuickRows().Parallel(0, height_, w, [&](int y) {
    const float* b = blurred.data() + y * w;
    SetRowSamples(y, 0, width_, [&](int x, float h) { return k1 * h - k2 * b[x]; });
  });
  // Rows may already be written when this stage is cancelled; the -1 tells RunSurfaceChange to
  // give the old heights back.
  if (loop.Finish(completed) != 0) return -1;
  UpdateMinMax(false);
  return 0;
}
