/*
 * Fills the About box with the program's name, a one-line description and the version text, and
 * supplies its own OK button as the only one.
 */
#include "shell/about_dlg.h"

#include "shell/version.h"

std::string AboutDlg::VersionText() { return std::string("Version: ") + ferrow::VersionString(); }

platform::DialogTemplate AboutDlg::Frame() const {
  return platform::DialogFrame(kTemplateId, std::string("About ") + ferrow::ProgramName(), 246, 130);
}

void AboutDlg::Fields(platform::FieldList& f) {
  f.Static(1000, ferrow::ProgramName())
      .Static(1001, "An editor and generator of terrain height fields.")
      .Static(kVersion, VersionText())
      .Button(platform::IDOK, "OK");
}
