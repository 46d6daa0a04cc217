/*
 * Edits a kernel through dialog controls, with the text and index fields as a stage between the
 * two. Take carries the controls through the fields into the kernel, and Show carries the kernel
 * back through the fields to the controls. Most handlers take first, so that pending edits
 * survive, then change the kernel and show it; when Take refuses a value, the action is dropped.
 * Load skips the taking and Save skips the showing.
 */
#include "filters/convolution_kernel_edit_dlg.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/tokenizer.h"
#include "filters/kernel_grid.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/host.h"

namespace {

// Entry i stands for size 2 i + 3, the same rule as SizeOfIndex, so the 16 entries run from 3 to
// 33.
std::vector<std::string> SizeItems() {
  std::vector<std::string> items;
  for (int size = 3; size <= ConvolutionKernel::kMaxSize; size += 2) items.push_back(platform::FormatC("%d sample", size));
  return items;
}

std::vector<platform::FileFilter> KernelFilters() {
  return {{"Convolution Kernel (*.krn)", "*.krn"}, {"All Files (*.*)", "*.*"}};
}

}  // namespace

ConvolutionKernelEditDlg::ConvolutionKernelEditDlg(const ConvolutionKernel& k) : kernel(k) { FieldsFromKernel(); }

platform::DialogTemplate ConvolutionKernelEditDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, "Convolution Kernel");
}

void ConvolutionKernelEditDlg::Fields(platform::FieldList& f) {
  f.Group(kKernelGroup, "Kernel")
      .Custom(kGrid, "", grid, 210, 120)
      .Group(-1, "")
      .Combo(kSymmetry, "Sy&mmetry", {"None", "Horizontal", "Vertical", "4-way", "8-way"}, symmetry)
      .Combo(kSize, "Si&ze", SizeItems(), sizeIndex)
      .Edit(kScale, "S&cale", scale)
      .Combo(kPreset, "Preset", {"Blur", "Highpass", "Unit"}, preset)
      .Button(kLoad, "&Load...")
      .Button(kSave, "&Save...")
      .Button(kClear, "&Clear")
      .Button(kSetUnit, "Set &Unit");
}

void ConvolutionKernelEditDlg::FieldsFromKernel() {
  grid = KernelGrid::Of(kernel).Text();
  // Size 7 selects entry 2; a size of 1, which has no entry, is shown as the first.
  sizeIndex = std::clamp((kernel.GetSize() - 3) / 2, 0, (ConvolutionKernel::kMaxSize - 3) / 2);
  scale = KernelGrid::FormatWeight(kernel.scale);
  symmetry = kernel.symmetry >= 0 && kernel.symmetry <= 4 ? kernel.symmetry : 0;
  preset = -1;
}

// The base class moves values between controls and fields in either direction; the rest runs only
// when saving. Grid and scale are both checked before the kernel is touched, so a refused value
// leaves it whole.
void ConvolutionKernelEditDlg::DoDataExchange(platform::DataExchange& dx) {
  FieldDialog::DoDataExchange(dx);
  if (!dx.Saving() || dx.Failed()) return;
  const KernelGrid g(grid);
  if (!g.Valid()) return dx.Fail(kGrid, g.Problem());
  double s = 0;
  // The scale is parsed as a double but stored as a float, so a finite value such as 1e39 is
  // refused here rather than overflowing in the cast below.
  if (!platform::ParseDoubleC(scale, s) || !std::isfinite(s) || std::fabs(s) > FLT_MAX)
    return dx.Fail(kScale, "Please enter a number.");
  // The grid text decides the size here, not the size box, and the kernel must have that size
  // before the weights are stored by row and column.
  if (g.Size() != kernel.GetSize()) Resize(g.Size());
  for (int k = 0; k < g.Size(); ++k)
    for (int c = 0; c < g.Size(); ++c) kernel.Weight(k, c) = g.Weight(k, c);
  kernel.scale = static_cast<float>(s);
  kernel.symmetry = symmetry;
}

bool ConvolutionKernelEditDlg::Take(platform::DialogState& state) {
  platform::DataExchange dx(state, true);
  DoDataExchange(dx);
  if (!dx.Failed()) return true;
  platform::AfxMessageBox(dx.Message(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  return false;
}

void ConvolutionKernelEditDlg::Show(platform::DialogState& state) {
  FieldsFromKernel();
  platform::DataExchange dx(state, false);
  DoDataExchange(dx);
}

// The old kernel is copied first because SetSize wipes the weights. Both sides are odd, so the
// shift is exact: going from 7 to 9 moves each cell by 1, and from 9 to 7 by -1, which drops the
// outer ring. Up to size 7 the side stays 7, so weights outside a smaller window remain in storage
// and return when the size grows again. Wrap becomes 0.
void ConvolutionKernelEditDlg::Resize(int size) {
  const ConvolutionKernel old = kernel;
  kernel.SetSize(size, old.scale, old.symmetry, 0);
  const int n = kernel.GetStorageSide(), oldN = old.GetStorageSide(), shift = (n - oldN) / 2;
  for (int r = 0; r < oldN; ++r)
    for (int c = 0; c < oldN; ++c)
      if (r + shift >= 0 && r + shift < n && c + shift >= 0 && c + shift < n) kernel.Cell(r + shift, c + shift) = old.Cell(r, c);
}

void ConvolutionKernelEditDlg::OnControlChanged(int id, platform::DialogState& state) {
  switch (id) {
    case kGrid:
    case kSymmetry:
      if (Take(state)) Show(state);
      break;
    case kSize:
      if (!Take(state)) break;
      // The clamp turns an empty selection of -1 into the first entry, size 3.
      Resize(SizeOfIndex(std::clamp(state.State(kSize), 0, (ConvolutionKernel::kMaxSize - 3) / 2)));
      Show(state);
      break;
    case kPreset: {
      const int choice = state.State(kPreset);
      if (!Take(state)) break;
      // The numbers follow the order of the entries given to the Preset box in Fields. Show then
      // sets the box back to no choice, so the same preset can be chosen again.
      if (choice == 0) kernel.SetBlur();
      else if (choice == 1) kernel.SetHighpass();
      else if (choice == 2) kernel.Clear();
      Show(state);
      break;
    }
    case kClear:
      if (!Take(state)) break;
      kernel.Clear();
      Show(state);
      break;
    case kSetUnit:
      if (!Take(state)) break;
      kernel.scale = kernel.GetUnitScale();
      Show(state);
      break;
    case kLoad:
      Load();
      // Shown even if no file was read, so the controls then return to the kernel's present
      // values.
      Show(state);
      break;
    case kSave:
      if (Take(state)) Save();
      break;
    default:
      break;
  }
}

void ConvolutionKernelEditDlg::Load() {
  platform::FileDialogRequest request;
  request.title = "Load Convolution Kernel";
  request.filters = KernelFilters();
  request.defaultExtension = "krn";
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok) return;
  Parser::Tokenizer t;
  if (t.Open(chosen.path) != 0) {
    platform::AfxMessageBox("Unable to open the kernel file " + chosen.path);
    return;
  }
  // The file is read into a copy, so one without a kernel changes nothing, and values its block
  // leaves out keep their present setting.
  ConvolutionKernel read = kernel;
  if (!ReadKernelFile(t, read)) {
    platform::AfxMessageBox("The file " + chosen.path + " holds no convolution kernel.");
    return;
  }
  kernel = read;
}

void ConvolutionKernelEditDlg::Save() {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Save Convolution Kernel";
  request.filters = KernelFilters();
  request.defaultExtension = "krn";
  request.overwritePrompt = true;
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok) return;
  // The one atomic write: a failed write leaves the old file, and the message says why.
  platform::AtomicFile file;
  // Cleared so that the message below cannot repeat the reason of an earlier failure.
  platform::AtomicFile::ClearLastError();
  if (!(file.Open(chosen.path) && kernel.WriteBlock(file.Stream()) == 0 && file.Commit())) {
    file.Discard();
    const std::string& why = platform::AtomicFile::LastError();
    platform::AfxMessageBox("Unable to save the kernel file " + chosen.path + (why.empty() ? "" : "\n" + why));
  }
}

int ConvolutionKernel::Edit() {
  ConvolutionKernelEditDlg dlg(*this);
  const int result = dlg.DoModal();
  // Any result other than OK drops the dialog's copy, so this kernel stays as it was.
  if (result == platform::IDOK) *this = dlg.kernel;
  return result;
}
