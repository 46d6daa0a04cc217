#include "shell/about_dlg.h"

#include "shell/version.h"

std::string AboutDlg::VersionText() { return std::string("Version: ") + ferrow::VersionString(); }

platform::DialogTemplate AboutDlg::Template() const {
  using platform::ControlKind;
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = std::string("About ") + ferrow::ProgramName();
  t.width = 246;
  t.height = 130;
  t.controls = {
      platform::Control(1000, ControlKind::Static, ferrow::ProgramName()),
      platform::Control(1001, ControlKind::Static, "An editor and generator of terrain height fields."),
      platform::Control(kVersion, ControlKind::Static, VersionText()),
      platform::Control(platform::IDOK, ControlKind::Button, "OK"),
  };
  return t;
}
