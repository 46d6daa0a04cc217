// ConvolutionKernelEditDlg: the "Convolution Kernel" editor of General Convolution and the brush
// setup.
//
// It works on its own copy of a kernel, which reaches the caller only after OK. The weights are
// one drawn grid control (KernelGrid holds its text; the program draws it with a widget of its
// own, tests and scripts answer it as text, "Kernel = 0 1 0; 1 -4 1; 0 1 0"). Beside it the
// symmetry, the size (every odd size 3 .. 33, so a kernel read from a file or a brush keeps its
// size), the scale, the presets, Load and Save of .krn files, Clear and Set Unit.
//
// Taking the dialog's values puts the grid, the scale and the symmetry into the kernel; OK, Save,
// the presets, Set Unit and a size change take them first. A new size keeps the weights that
// still fall inside the window, centred.
#pragma once

#include <string>

#include "filters/convolution_kernel.h"
#include "platform/dialog.h"

class ConvolutionKernelEditDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 436;
  static constexpr int kKernelGroup = 1830;
  static constexpr int kGrid = 1831;
  static constexpr int kSymmetry = 1832;
  static constexpr int kSize = 1833;
  static constexpr int kScale = 1834;
  static constexpr int kPreset = 1835;
  static constexpr int kLoad = 1836;
  static constexpr int kSave = 1837;
  static constexpr int kClear = 1838;
  static constexpr int kSetUnit = 1839;

  explicit ConvolutionKernelEditDlg(const ConvolutionKernel& kernel = ConvolutionKernel());

  static int SizeOfIndex(int index) { return 2 * index + 3; }

  // The dialog's kernel: after OK, the edited one.
  ConvolutionKernel kernel;

  // The fields, as the controls exchange them.
  std::string grid;
  int symmetry = 0;
  int sizeIndex = 0;
  std::string scale;
  int preset = -1;  // nothing chosen: choosing an entry applies it

  void DoDataExchange(platform::DataExchange& dx) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  // The fields from the kernel.
  void FieldsFromKernel();
  // The controls into the fields and the kernel; false (a message shown) when one is refused.
  bool Take(platform::DialogState& state);
  void Show(platform::DialogState& state);
  // A new size, keeping the storage's weights centred.
  void Resize(int size);
  void Load();
  void Save();
};
