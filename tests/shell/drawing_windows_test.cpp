// The commands that open the drawing windows reach the installed windows with the document's
// surface; without a window layer the histogram still counts.
#include "shell/drawing_windows.h"

#include <gtest/gtest.h>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/surf_map.h"
#include "shell/histogram_dlg.h"
#include "support/document_fixture.h"

namespace {

// Stands in for the window layer and keeps what each command hands over, so the test can compare
// it afterwards. The starting zeros differ from the expected -3 and 12, so a call that never came
// shows up.
class RecordingWindows : public DrawingWindows {
 public:
  float low = 0, high = 0;
  SurfMap* previewed = nullptr;
  bool layers = false;
  void RunHistogram(HistogramDlg& model) override {
    low = model.Low();
    high = model.High();
  }
  void ShowPreview(SurfMap& surface) override { previewed = &surface; }
  void ToggleLayers() override { layers = !layers; }
  bool LayersVisible() const override { return layers; }
};

using DrawingWindowsCommandTest = DocumentViewTest;

TEST_F(DrawingWindowsCommandTest, CommandsReachTheWindowsWithTheSurface) {
  OpenDocument(16, 8);
  SurfMap& s = *doc_->GetSurface();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) s.GetRows()[y][x] = float(x - 3);
  // The rows were written directly, so the extremes are worked out again here: x - 3 for x from 0
  // to 15 runs from -3 to 12.
  s.UpdateMinMax();
  DocCommandTable& table = DocCommandTable::Instance();

  // Headless: the count runs over 300 bins.
  ASSERT_TRUE(table.Run(cmd::kCmdHistogram, *doc_));
  bool counted = false;
  for (const std::string& t : host().Progress().texts) counted |= t == "Calculating histogram with 300 bins";
  EXPECT_TRUE(counted);

  RecordingWindows windows;
  // The installed windows are shared by the program; the previous ones are kept and put back at
  // the end, because this object dies with the test.
  DrawingWindows* previous = SetDrawingWindows(&windows);
  table.Run(cmd::kCmdHistogram, *doc_);
  EXPECT_FLOAT_EQ(windows.low, -3) << "the range starts at the surface's extremes";
  EXPECT_FLOAT_EQ(windows.high, 12);
  table.Run(cmd::kCmdPreviewWindow3D, *doc_);
  EXPECT_EQ(windows.previewed, &s);
  CmdUI ui;
  ASSERT_TRUE(table.Update(cmd::kCmdWindowLayers, *doc_, ui));
  EXPECT_TRUE(ui.enabled);
  EXPECT_FALSE(ui.checked);
  table.Run(cmd::kCmdWindowLayers, *doc_);
  // Reset, so that the check mark can only come from the second Update.
  ui = CmdUI();
  table.Update(cmd::kCmdWindowLayers, *doc_, ui);
  EXPECT_TRUE(ui.checked) << "the menu item is checked while the window shows";
  SetDrawingWindows(previous);
}

}  // namespace
