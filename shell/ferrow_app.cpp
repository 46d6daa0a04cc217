/*
 * Starts and ends the program around one document, one view and the command router. InitInstance
 * installs the built-in lists, checks the machine, loads the saved state and only then makes the
 * document; ExitInstance saves that state again. The command functions at the end reach the
 * document through the context they are given, not through the application object.
 */
#include "shell/ferrow_app.h"

#include "shell/about_dlg.h"
#include "shell/builtin_lists.h"
#include "shell/ferrow_doc.h"
#include "shell/ferrow_view.h"
#include "shell/recent_files.h"
#include "core/settings.h"
#include "core/therm.h"
#include "platform/atomic_file.h"
#include "platform/host.h"
#include "shading/texture_shader.h"
#include "platform/profile.h"
#include "tools/tesselate_window.h"

namespace {

bool ProcessorHasSse2() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("sse2");
#else
  return true;
#endif
}

}  // namespace

FerrowApp::FerrowApp() = default;

// The router lets go of the document first, and the view goes before the document it points to.
// The progress object is uninstalled while it still exists; after ExitInstance it is already null
// and this step is skipped.
FerrowApp::~FerrowApp() {
  router_.SetDocument(nullptr);
  view_.reset();
  doc_.reset();
  if (therm_) SetTherm(nullptr);
}

bool FerrowApp::InitInstance(const std::vector<std::string>& args) {
  InstallBuiltinLists();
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
  router_.SetDocument(doc_.get());

  std::string file;
  // Takes the first argument that is neither empty nor an option: from "-x", "a.ter", "b.ter" it
  // picks "a.ter" and ignores the rest.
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
  // The tesselation tool's window and its tesselation last until the program ends.
  Tesselation::ResetToolTesselateDlg();
  SaveSettingsTable();
  GetRecentFileList().Save();
  // Comes after both saves so that what they stored is written out too. A failure is reported, but
  // the exit code stays 0.
  if (!platform::GetProfile().Flush())
    platform::AfxMessageBox("Unable to save the settings\n" + platform::AtomicFile::LastError());
  if (therm_) {
    SetTherm(nullptr);
    therm_.reset();
  }
  return 0;
}

void RegisterAppCommands(CommandTable& t) {
  t.SetOperation(FerrowApp::kNew, [](DocContext& c) {
    FerrowDoc& doc = DocOf(c);
    if (doc.SaveModified()) doc.OnNewDocument();
  });
  t.SetOperation(FerrowApp::kAbout, [](DocContext&) {
    AboutDlg dlg;
    dlg.DoModal();
  });
  for (unsigned id = FerrowApp::kFirstRecent; id <= FerrowApp::kLastRecent; ++id) {
    // Captured by value, since the loop variable changes: the third id keeps index 2 and shows as
    // "&3" and the file name.
    const int index = static_cast<int>(id - FerrowApp::kFirstRecent);
    t.SetOperation(id, [index](DocContext& c) {
      FerrowDoc& doc = DocOf(c);
      if (doc.SaveModified()) doc.OpenRecentFile(index);
    });
    t.SetUpdateRule(id, [index](DocContext&, CmdUI& ui) {
      auto& list = GetRecentFileList();
      // With two files in the list, index 2 is disabled and keeps its old text.
      ui.Enable(index < list.GetSize());
      if (index < list.GetSize()) ui.SetText("&" + std::to_string(index + 1) + " " + list[index]);
    });
  }
}
