// A test fixture with a fresh document and its view under a ScriptedHost: OpenDocument makes a
// new document of the size asked (through the "Map" profile sizes a new document reads), with its
// view drawing into the given window when one is given. The view and the document are released
// before the host checks its errors.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/settings.h"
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

// The same with a folder of the test's own for the files it makes (removed afterwards) and the
// persistent settings at their first values before and after.
class DocumentFolderTest : public DocumentViewTest {
 protected:
  void SetUp() override {
    ResetPersistentSettings();
    dir_ = std::filesystem::temp_directory_path() /
           ("ferrow_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ResetPersistentSettings();
    DocumentViewTest::TearDown();
  }
  std::string Dir(const std::string& rel = {}) const { return rel.empty() ? dir_.string() : (dir_ / rel).string(); }

  std::filesystem::path dir_;
};
