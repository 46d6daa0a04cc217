// A test fixture with a fresh document and its view under a ScriptedHost: OpenDocument makes a
// new document of the size asked (through the "Map" profile sizes a new document reads), with its
// view drawing into the given window when one is given. The view and the document are released
// before the host checks its errors.
#pragma once

#include <memory>

#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "support/scripted_fixture.h"

class DocumentViewTest : public ScriptedHostTest {
 protected:
  void OpenDocument(int width, int height, ViewWindow* window = nullptr) {
    // A second document replaces the first: its view goes before the document it names.
    view_.reset();
    doc_.reset();
    FerrowDoc::ResetFirstDocument();
    profile().WriteInt("Map", "XSize", width);
    profile().WriteInt("Map", "YSize", height);
    doc_ = std::make_unique<FerrowDoc>();
    view_ = std::make_unique<FerrowView>(doc_.get());
    if (window) view_->SetWindow(window);
    doc_->OnNewDocument();
  }
  void TearDown() override {
    view_.reset();
    doc_.reset();
    ScriptedHostTest::TearDown();
  }

  std::unique_ptr<FerrowDoc> doc_;
  std::unique_ptr<FerrowView> view_;
};
