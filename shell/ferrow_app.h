// The application: start-up, the one document and its view, the commands that are the
// application's own (New, the recent files, About) and shutdown.
//
// FerrowApp is the Qt-free part of the program. The Qt shell makes one, installs its host and
// profile, then calls InitInstance with the command line; tests and ferrow-batch do the same with
// a scripted host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/command_table.h"

class FerrowDoc;
class FerrowView;
class ThermDefault;

class FerrowApp : public CommandTarget {
 public:
  static constexpr unsigned kNew = 57600;
  static constexpr unsigned kFirstRecent = 57616;
  static constexpr unsigned kLastRecent = 57631;
  static constexpr unsigned kAbout = 57664;

  FerrowApp();
  ~FerrowApp() override;

  // Start-up. `args` are the command-line arguments after the program name; a file named there
  // is opened over the start-up surface of the first New (a file that cannot be read leaves its
  // message and that surface). False when the program must end (a message has been shown).
  bool InitInstance(const std::vector<std::string>& args);
  // Saves the settings table and the recent-file list; ends the progress service.
  int ExitInstance();

  FerrowDoc* GetDocument() const { return doc_.get(); }
  FerrowView* GetView() const { return view_.get(); }
  CommandRouter& Router() { return router_; }
  // Adds a target between the document and the application (the main frame).
  void SetFrameTarget(CommandTarget* frame);

  void OnFileNew();
  void OnFileMruFile(unsigned id);
  // Shows the About box through the host (the Qt shell draws it).
  void OnAppAbout();

  bool OnCommand(unsigned id) override;
  bool OnUpdateCommand(unsigned id, CmdUI& ui) override;

 private:
  class DocTarget;
  class ViewTarget;
  void RebuildRoute();

  std::unique_ptr<ThermDefault> therm_;
  std::unique_ptr<FerrowDoc> doc_;
  std::unique_ptr<FerrowView> view_;
  std::unique_ptr<DocTarget> docTarget_;
  std::unique_ptr<ViewTarget> viewTarget_;
  CommandTarget* frame_ = nullptr;
  CommandRouter router_;
};
