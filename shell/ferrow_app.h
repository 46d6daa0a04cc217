// The application: start-up, the one document and its view, the command router, the commands
// that are the application's own (New, the recent files, About) and shutdown.
//
// FerrowApp is the Qt-free part of the program. The Qt shell makes one, installs its host and
// profile, then calls InitInstance with the command line; tests and ferrow-batch do the same with
// a scripted host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "shell/command_router.h"

class FerrowDoc;
class FerrowView;
class ThermDefault;

class FerrowApp {
 public:
  static constexpr unsigned kNew = cmd::kCmdFileNew;
  static constexpr unsigned kFirstRecent = cmd::kCmdFileMruFirst;
  static constexpr unsigned kLastRecent = cmd::kCmdFileMruLast;
  static constexpr unsigned kAbout = cmd::kCmdAppAbout;

  FerrowApp();
  ~FerrowApp();

  // Start-up. `args` are the command-line arguments after the program name; a file named there
  // is opened over the start-up surface of the first New (a file that cannot be read leaves its
  // message and that surface). False when the program must end (a message has been shown).
  bool InitInstance(const std::vector<std::string>& args);
  // Saves the settings table and the recent-file list; ends the progress service.
  int ExitInstance();

  FerrowDoc* GetDocument() const { return doc_.get(); }
  FerrowView* GetView() const { return view_.get(); }
  // Every command the user chooses goes through here.
  CommandRouter& Router() { return router_; }

 private:
  std::unique_ptr<ThermDefault> therm_;
  std::unique_ptr<FerrowDoc> doc_;
  std::unique_ptr<FerrowView> view_;
  CommandRouter router_;
};

// The application's commands: New, the recent files and About.
void RegisterAppCommands(CommandTable& table);
