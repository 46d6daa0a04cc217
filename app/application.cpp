#include "app/application.h"

#include <QApplication>

#include <clocale>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/qt_host.h"
#include "shell/ferrow_app.h"
#include "shell/ferrow_view.h"
#include "platform/profile.h"

namespace ferrow {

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
