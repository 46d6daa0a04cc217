// The About box: the program's name, version and a link to its home page.
#pragma once

#include "platform/dialog.h"

class AboutDlg : public platform::Dialog {
 public:
  static constexpr int kTemplateId = 400;
  static constexpr int kVersion = 1543;
  static constexpr int kWebLink = 1245;
  static constexpr int kMailLink = 1320;

  platform::DialogTemplate Template() const override;
  // "Version: " + the program's version.
  static std::string VersionText();
  bool OnOK(platform::DialogState&, std::string&) override { return true; }
};
