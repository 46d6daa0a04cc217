#include "app/application.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/qt_host.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_view.h"
#include "shell/folders.h"
#include "platform/profile.h"

namespace ferrow {

namespace {

// What --print-menus writes once the window is up: where the resources came from and the titles
// of the menu bar, one a line (the installed program's check that it found its data).
void PrintMenus(MainWindow& window) {
  std::printf("resources: %s\n", ResourceFolder().c_str());
  for (QAction* a : window.menuBar()->actions()) std::printf("menu: %s\n", a->text().toUtf8().constData());
  std::fflush(stdout);
}

}  // namespace

platform::IniProfile LoadProgramProfile(const std::string& path) {
  platform::IniProfile profile(path);
  profile.Load();
  return profile;
}

int RunApplication(int argc, char** argv) {
  QApplication qapp(argc, argv);
  // Qt sets the C library's locale from the environment; file text must keep using '.'.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Ferrow");

  QtHost host;
  platform::Host* previousHost = platform::SetHost(&host);
  platform::IniProfile profile = LoadProgramProfile(platform::IniProfile::DefaultPath());
  platform::Profile* previousProfile = platform::SetProfile(&profile);

  int result = 1;
  {
    FerrowApp app;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (app.InitInstance(args)) {
      MainWindow window(app);
      host.SetMainWindow(&window);
      window.RestoreLayout();
      window.show();
      app.GetView()->RefreshDisplay();
      if (std::find(args.begin(), args.end(), "--print-menus") != args.end())
        QTimer::singleShot(0, &window, [&window] {
          PrintMenus(window);
          QApplication::quit();
        });
      result = qapp.exec();
      host.SetMainWindow(nullptr);
    }
    app.ExitInstance();
  }
  platform::SetProfile(previousProfile);
  platform::SetHost(previousHost);
  return result;
}

}  // namespace ferrow
