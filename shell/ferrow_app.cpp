#include "shell/ferrow_app.h"

#include "shell/about_dlg.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "shell/recent_files.h"
#include "core/settings.h"
#include "core/therm.h"
#include "platform/atomic_file.h"
#include "platform/host.h"
#include "shading/texture_shader.h"
#include "platform/profile.h"

namespace {

bool ProcessorHasSse2() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("sse2");
#else
  return true;
#endif
}

}  // namespace

class FerrowApp::DocTarget : public CommandTarget {
 public:
  explicit DocTarget(FerrowDoc& doc) : doc_(doc) {}
  bool OnCommand(unsigned id) override { return DocCommandTable::Instance().Run(id, doc_); }
  bool OnUpdateCommand(unsigned id, CmdUI& ui) override { return DocCommandTable::Instance().Update(id, doc_, ui); }

 private:
  FerrowDoc& doc_;
};

class FerrowApp::ViewTarget : public CommandTarget {
 public:
  explicit ViewTarget(FerrowView& view) : view_(view) {}
  bool OnCommand(unsigned id) override {
    switch (id) {
      case 32852: view_.RefreshDisplay(); return true;
      case 33079: view_.OnRecomputeLighting(); return true;
      case 32956: view_.OnZoomIn(); return true;
      case 32957: view_.OnZoomOut(); return true;
      case 32958: view_.OnZoomArbitrary(); return true;
      case 32959: view_.OnZoomFullSize(); return true;
      case 33055: view_.OnShaderSetup(); return true;
      default:
        if (id >= 25000 && id <= 25078) {
          view_.OnSelectShader(id);
          return true;
        }
        return false;
    }
  }
  bool OnUpdateCommand(unsigned id, CmdUI& ui) override {
    switch (id) {
      case 32852: case 33079: case 32956: case 32957: case 32958: case 32959:
        ui.Enable(true);
        return true;
      case 33055:
        ui.Enable(view_.ShaderSetupEnabled());
        return true;
      default:
        if (id >= 25000 && id <= 25078) {
          const int index = int(id) - 25000;
          ui.Enable(index < TextureShaderRegistry::Instance().Count());
          ui.SetCheck(index == view_.GetShaderIndex());
          return true;
        }
        return false;
    }
  }

 private:
  FerrowView& view_;
};

FerrowApp::FerrowApp() = default;

FerrowApp::~FerrowApp() {
  view_.reset();
  doc_.reset();
  if (therm_) SetTherm(nullptr);
}

void FerrowApp::RebuildRoute() {
  router_.SetTargets({viewTarget_.get(), docTarget_.get(), frame_, this});
}

void FerrowApp::SetFrameTarget(CommandTarget* frame) {
  frame_ = frame;
  RebuildRoute();
}

bool FerrowApp::InitInstance(const std::vector<std::string>& args) {
  auto& host = platform::GetHost();
  if (!ProcessorHasSse2()) {
    host.MessageBox(
        "Ferrow requires a processor with SSE2 support beginning with version 1.73.\nMy apologies to those with older "
        "processors.\n2004 was a long time ago, folks.\n");
    return false;
  }
  if (host.ScreenDepth() <= 8) {
    host.MessageBox(
        "Ferrow no longer runs in 256-color mode.\nPlease select a color mode with at least 15 bits per\npixel (24 or "
        "32 bits per pixel is preferred) and\nrestart the program.");
    return false;
  }
  GetRecentFileList().Load();
  LoadSettingsTable();
  therm_ = std::make_unique<ThermDefault>();
  SetTherm(therm_.get());

  doc_ = std::make_unique<FerrowDoc>();
  view_ = std::make_unique<FerrowView>(doc_.get());
  docTarget_ = std::make_unique<DocTarget>(*doc_);
  viewTarget_ = std::make_unique<ViewTarget>(*view_);
  RebuildRoute();

  std::string file;
  for (const auto& a : args)
    if (!a.empty() && a[0] != '-') {
      file = a;
      break;
    }
  // The start-up surface comes first, so a file named on the command line is read over the same
  // document as one opened later, and one that cannot be read leaves the window, its message and
  // this surface.
  if (!doc_->OnNewDocument()) return false;
  if (!file.empty()) doc_->OnOpenDocument(file);
  return true;
}

int FerrowApp::ExitInstance() {
  SaveSettingsTable();
  GetRecentFileList().Save();
  if (!platform::GetProfile().Flush())
    platform::AfxMessageBox("Unable to save the settings\n" + platform::AtomicFile::LastError());
  if (therm_) {
    SetTherm(nullptr);
    therm_.reset();
  }
  return 0;
}

void FerrowApp::OnFileNew() {
  if (doc_ && doc_->SaveModified()) doc_->OnNewDocument();
}

void FerrowApp::OnFileMruFile(unsigned id) {
  if (doc_ && doc_->SaveModified()) doc_->OpenRecentFile(static_cast<int>(id - kFirstRecent));
}

void FerrowApp::OnAppAbout() {
  AboutDlg dlg;
  dlg.DoModal();
}

bool FerrowApp::OnCommand(unsigned id) {
  if (id == kNew) {
    OnFileNew();
    return true;
  }
  if (id >= kFirstRecent && id <= kLastRecent) {
    OnFileMruFile(id);
    return true;
  }
  if (id == kAbout) {
    OnAppAbout();
    return true;
  }
  return false;
}

bool FerrowApp::OnUpdateCommand(unsigned id, CmdUI& ui) {
  if (id == kNew || id == kAbout) {
    ui.Enable(true);
    return true;
  }
  if (id >= kFirstRecent && id <= kLastRecent) {
    int index = static_cast<int>(id - kFirstRecent);
    auto& list = GetRecentFileList();
    ui.Enable(index < list.GetSize());
    if (index < list.GetSize()) ui.SetText("&" + std::to_string(index + 1) + " " + list[index]);
    return true;
  }
  return false;
}
