// Kernel files (the hand-made fixtures, and every size written and read back), the editor's grid
// text, and the editor driven as a script drives it: what OK, Save, Load, the size and the presets
// give the kernel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/tokenizer.h"
#include "filters/convolution_kernel.h"
#include "filters/convolution_kernel_edit_dlg.h"
#include "filters/filter_reference.h"
#include "filters/kernel_grid.h"
#include "platform/atomic_file.h"
#include "support/scripted_fixture.h"

namespace {

const std::string kData = std::string(FERROW_TEST_DATA) + "/kernels/";

bool ReadFile(const std::string& path, ConvolutionKernel& k) {
  Parser::Tokenizer t;
  return t.Open(path) == 0 && ReadKernelFile(t, k);
}

TEST(KernelFile, ReadsTheHandMadeFiles) {
  ConvolutionKernel k;
  ASSERT_TRUE(ReadFile(kData + "laplace.krn", k));
  EXPECT_EQ(k.GetSize(), 3);
  EXPECT_EQ(k.scale, 0.125f);
  EXPECT_EQ(k.symmetry, 0);  // 4 keeps only its two low bits
  EXPECT_EQ(k.wrap, 1);
  const float laplace[9] = {0, 1, 0, 1, -4, 1, 0, 1, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(k.Weight(i / 3, i % 3), laplace[i]);

  ASSERT_TRUE(ReadFile(kData + "size32.krn", k));
  EXPECT_EQ(k.GetSize(), 33);
  EXPECT_EQ(k.GetStorageSide(), 33);
  EXPECT_EQ(k.Weight(0, 0), 1.0f);
  EXPECT_EQ(k.Weight(32, 17), 1.32f);

  const ConvolutionKernel before = k;
  EXPECT_FALSE(ReadFile(kData + "no-kernel.krn", k));
  EXPECT_TRUE(k == before);
}

TEST(KernelFile, EverySizeWritesAndReadsBack) {
  const std::string dir = (std::filesystem::temp_directory_path() / "kernel_file_test").string();
  std::filesystem::create_directories(dir);
  for (int size = 3; size <= 33; size += 2) {
    ConvolutionKernel k;
    k.SetSize(size, 0.02041f, size % 4, 1);
    const std::vector<float> w = reference::Noise(size_t(size) * size, unsigned(size), -50.0f, 50.0f);
    for (int i = 0; i < size * size; ++i) k.Weight(i / size, i % size) = std::round(w[size_t(i)] * 1e5f) / 1e5f;
    const std::string path = dir + "/k.krn";
    platform::AtomicFile file;
    ASSERT_TRUE(file.Open(path) && k.WriteBlock(file.Stream()) == 0 && file.Commit());
    ConvolutionKernel back;
    ASSERT_TRUE(ReadFile(path, back)) << size;
    EXPECT_EQ(back.BlockText(), k.BlockText()) << size;
    EXPECT_EQ(back.GetSize(), size);
    EXPECT_EQ(back.wrap, 1);
    for (int i = 0; i < size * size; ++i) EXPECT_NEAR(back.Weight(i / size, i % size), k.Weight(i / size, i % size), 1e-5f);
  }
  std::filesystem::remove_all(dir);
}

TEST(KernelGrid, TextCellsAndSteps) {
  KernelGrid g("0 1 0; 1 -4 1; 0,1,0");
  ASSERT_TRUE(g.Valid());
  EXPECT_EQ(g.Size(), 3);
  EXPECT_EQ(g.Side(), 7);
  EXPECT_FALSE(g.Editable(1, 1));  // outside the centred window of the 7 x 7 grid
  EXPECT_TRUE(g.Editable(2, 2));
  EXPECT_EQ(g.CellText(3, 3), "-4");
  EXPECT_EQ(g.CellText(0, 0), "");
  EXPECT_FALSE(g.SetCell(3, 3, "x"));
  EXPECT_FALSE(g.SetCell(3, 3, "1e40"));  // beyond a float
  EXPECT_FALSE(g.SetCell(0, 0, "2"));
  EXPECT_TRUE(g.SetCell(3, 3, " 0.0204081628 "));
  EXPECT_EQ(g.Text(), "0 1 0\n1 0.020408163 1\n0 1 0");
  int r = 4, c = 4;
  g.Step(r, c, true);  // the last cell wraps to the first
  EXPECT_EQ(r, 2);
  EXPECT_EQ(c, 2);
  g.Step(r, c, false);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(c, 4);
  // The shortest text that reads back as the same float.
  for (float v : {1.0f / 49.0f, 0.1f, -3.5f, 1e-30f, 123456.79f}) EXPECT_EQ(std::stof(KernelGrid::FormatWeight(v)), v);
  EXPECT_FALSE(KernelGrid("1 2; 3 4").Valid());
  EXPECT_FALSE(KernelGrid("1 2 3; 4 5 6; 7 8").Valid());
  EXPECT_FALSE(KernelGrid("1 a 3; 4 5 6; 7 8 9").Valid());
  EXPECT_EQ(KernelGrid(KernelGrid::Of(ConvolutionKernel()).Text()).Size(), 7);
}

class KernelEditorTest : public ScriptedHostTest {
 protected:
  static constexpr int kId = ConvolutionKernelEditDlg::kTemplateId;
  std::string Temp(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }
};

// The typed scale and symmetry reach the kernel on OK, with the typed weights.
TEST_F(KernelEditorTest, OkTakesTheGridTheScaleAndTheSymmetry) {
  ConvolutionKernel k;
  k.SetSize(3, 1.0f, 0, 0);
  host().QueueDialog(platform::DialogAnswer(kId)
                         .Set("Kernel", "0 1 0; 1 -4 1; 0 1 0")
                         .Set("Scale", "0.25")
                         .Set("Symmetry", "8-way"));
  EXPECT_EQ(k.Edit(), platform::IDOK);
  EXPECT_EQ(k.scale, 0.25f);
  EXPECT_EQ(k.symmetry, 4);
  EXPECT_EQ(k.Weight(1, 1), -4.0f);
  EXPECT_EQ(k.Weight(0, 1), 1.0f);

  const ConvolutionKernel before = k;
  host().QueueDialog(platform::DialogAnswer(kId, {{"Scale", "9"}}, false));
  EXPECT_EQ(k.Edit(), platform::IDCANCEL);
  EXPECT_TRUE(k == before);
}

// A grid of another side, or a new size, keeps the weights that still fit, centred; the presets
// and Set Unit act on what was typed.
TEST_F(KernelEditorTest, SizesPresetsAndUnitScale) {
  ConvolutionKernel k;
  k.SetSize(3, 1.0f, 0, 0);
  host().QueueDialog(platform::DialogAnswer(kId).Set("Kernel", "1 2 3; 4 5 6; 7 8 9").Set("Size", "5 sample"));
  ASSERT_EQ(k.Edit(), platform::IDOK);
  ASSERT_EQ(k.GetSize(), 5);
  EXPECT_EQ(k.Weight(1, 1), 1.0f);
  EXPECT_EQ(k.Weight(3, 3), 9.0f);
  EXPECT_EQ(k.Weight(0, 0), 0.0f);

  host().QueueDialog(platform::DialogAnswer(kId).Set("Size", "9 sample").Set("Preset", "Blur"));
  ASSERT_EQ(k.Edit(), platform::IDOK);
  EXPECT_EQ(k.GetSize(), 9);
  EXPECT_EQ(k.scale, 1.0f / 81.0f);

  host().QueueDialog(platform::DialogAnswer(kId).Set("Kernel", "1 1 1; 1 4 1; 1 1 1").Set("Set Unit", "1"));
  ASSERT_EQ(k.Edit(), platform::IDOK);
  EXPECT_EQ(k.GetSize(), 3);
  EXPECT_EQ(k.scale, 1.0f / 12.0f);

  host().QueueDialog(platform::DialogAnswer(kId).Set("Preset", "Highpass"));
  ASSERT_EQ(k.Edit(), platform::IDOK);
  EXPECT_EQ(k.Weight(1, 1), 9.0f);
  EXPECT_EQ(k.Weight(0, 0), -1.0f);
  EXPECT_EQ(k.scale, 1.0f);

  host().QueueDialog(platform::DialogAnswer(kId).Set("Clear", "1"));
  ASSERT_EQ(k.Edit(), platform::IDOK);
  EXPECT_EQ(k.Weight(1, 1), 1.0f);
  EXPECT_EQ(k.Weight(0, 0), 0.0f);
}

// Load brings a 33 x 33 kernel in whole (no crop to 7); Save writes what was typed, atomically.
TEST_F(KernelEditorTest, LoadKeepsTheWholeKernelAndSaveWritesTheTypedValues) {
  ConvolutionKernel k;
  host().QueueFile(kData + "size32.krn");
  host().QueueDialog(platform::DialogAnswer(kId).Set("Load...", "1"));
  ASSERT_EQ(k.Edit(), platform::IDOK);
  EXPECT_EQ(k.GetSize(), 33);
  EXPECT_EQ(k.Weight(32, 0), 1.32f);
  EXPECT_EQ(host().Dialogs().back().finalState.Text(ConvolutionKernelEditDlg::kSize), "33 sample");

  const std::string path = Temp("kernel_editor_save.krn");
  host().QueueFile(path);
  host().QueueDialog(platform::DialogAnswer(kId).Set("Kernel", "0 0 0; 0 2 0; 0 0 0").Set("Scale", "0.5").Set("Save...", "1"));
  ASSERT_EQ(k.Edit(), platform::IDOK);
  ConvolutionKernel saved;
  ASSERT_TRUE(ReadFile(path, saved));
  EXPECT_EQ(saved.BlockText(), k.BlockText());
  EXPECT_EQ(saved.scale, 0.5f);
  EXPECT_EQ(saved.Weight(1, 1), 2.0f);
  std::filesystem::remove(path);

  // A file without a kernel, and one that is not there: a message each, the kernel unchanged.
  const ConvolutionKernel before = k;
  host().QueueFile(kData + "no-kernel.krn");
  host().QueueFile(kData + "missing.krn");
  host().QueueDialog(platform::DialogAnswer(kId).Set("Load...", "1").Set("Load...", "1"));
  ASSERT_EQ(k.Edit(), platform::IDOK);
  EXPECT_TRUE(k == before);
  ASSERT_GE(host().Messages().size(), 2u);
  EXPECT_NE(host().Messages()[host().Messages().size() - 2].text.find("holds no convolution kernel"), std::string::npos);
  EXPECT_NE(host().Messages().back().text.find("Unable to open"), std::string::npos);
}

// A grid that is no kernel keeps the dialog open with a message.
TEST_F(KernelEditorTest, ABadGridIsRefused) {
  ConvolutionKernel k;
  host().QueueDialog(platform::DialogAnswer(kId).Set("Kernel", "1 2; 3 4"));
  host().QueueDialogCancel(kId);
  EXPECT_EQ(k.Edit(), platform::IDCANCEL);
  EXPECT_TRUE(k == ConvolutionKernel());
  ASSERT_FALSE(host().Messages().empty());
  EXPECT_NE(host().Messages().back().text.find("square"), std::string::npos);
}

}  // namespace
