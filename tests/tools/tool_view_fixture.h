// A document of a given size with its view and main frame, for driving a mouse tool the way the
// view's window does: at zoom 1 and scroll 0 the client pixel (x, H - 1 - y) shows sample (x, y).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/surf_map.h"
#include "core/undo.h"
#include "shell/main_frame.h"
#include "support/document_fixture.h"
#include "support/scripted_view_window.h"
#include "tools/tool_options_bar.h"

class ToolViewTest : public DocumentViewTest {
 protected:
  static constexpr uint32_t L = MouseTool::kLeftButton;

  void Open(int width, int height, int tool) {
    // A second document: the frame goes before the view and the document it names.
    frame_.reset();
    OpenDocument(width, height, &window_);
    view_->OnSize(800, 600);
    frame_ = std::make_unique<MainFrameWnd>(doc_.get(), view_.get());
    frame_->SetTool(tool);
  }
  void TearDown() override {
    frame_.reset();
    DocumentViewTest::TearDown();
  }
  SurfMap& Surface() { return *doc_->GetSurface(); }
  float& H(int x, int y) { return Surface().GetRows()[y][x]; }
  uint8_t Mask(int x, int y) { return Surface().GetSelection()->GetByte(x, y); }
  int UndoCount() { return doc_->GetUndoList().GetCount(); }
  // The client pixel of sample (x, y) at zoom 1 and scroll 0.
  int Py(double y) { return int(Surface().GetHeight() - 1 - y); }
  void Press(int x, int y, uint32_t keys = 0) { view_->OnLButtonDown(L | keys, x, Py(y)); }
  void Move(int x, int y, uint32_t keys = 0) { view_->OnMouseMove(L | keys, x, Py(y)); }
  void Release(int x, int y, uint32_t keys = 0) { view_->OnLButtonUp(keys, x, Py(y)); }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  void Drag(std::vector<std::pair<int, int>> at) {
    Press(at[0].first, at[0].second);
    for (size_t i = 1; i < at.size(); ++i) Move(at[i].first, at[i].second);
    Release(at.back().first, at.back().second);
  }
  // Sets a field of the current tool's pane as the user types it.
  void Option(int id, const std::string& text) {
    ToolOptionsBar* bar = frame_->GetToolOptionsBar();
    ASSERT_TRUE(bar && bar->PaneState());
    bar->PaneState()->SetText(id, text);
  }
  void OptionIndex(int id, int index) {
    ToolOptionsBar* bar = frame_->GetToolOptionsBar();
    ASSERT_TRUE(bar && bar->PaneState());
    bar->PaneState()->SetState(id, index);
  }
  void Fill(float value) {
    for (int y = 0; y < Surface().GetHeight(); ++y)
      for (int x = 0; x < Surface().GetWidth(); ++x) H(x, y) = value;
  }

  ScriptedViewWindow window_;
  std::unique_ptr<MainFrameWnd> frame_;
};
