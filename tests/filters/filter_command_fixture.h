// A document for the filter commands' tests: heights set from a function, the command run through
// the document's table with its dialogs answered, and what it left (heights, undo, messages).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/command_table.h"
#include "core/surf_map.h"
#include "core/undo.h"
#include "support/document_fixture.h"

class FilterCommandTest : public DocumentViewTest {
 protected:
  using Values = std::vector<std::pair<std::string, std::string>>;

  void Open(int w, int h, const std::function<float(int, int)>& heights = {}) {
    OpenDocument(w, h);
    if (heights)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) surface().GetRows()[y][x] = heights(x, y);
    surface().UpdateMinMax(false);
  }
  SurfMap& surface() { return *doc_->GetSurface(); }
  float At(int x, int y) { return surface().GetRows()[y][x]; }
  std::vector<float> Heights() {
    std::vector<float> v;
    for (int y = 0; y < surface().GetHeight(); ++y)
      v.insert(v.end(), surface().GetRows()[y], surface().GetRows()[y] + surface().GetWidth());
    return v;
  }
  void Run(unsigned id) { ASSERT_TRUE(DocCommandTable::Instance().Run(id, *doc_)); }
  void Answer(int dialog, Values values) { host().QueueDialog(platform::DialogAnswer(dialog, std::move(values))); }
  std::string UndoLabel() { return doc_->GetUndoList().GetUndoName(); }
  int UndoCount() { return doc_->GetUndoList().GetUndoCount(); }
  std::vector<std::string> Messages() {
    std::vector<std::string> m;
    for (const auto& r : host().Messages()) m.push_back(r.text);
    return m;
  }
};
