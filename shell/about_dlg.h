// The About box: the program's name, version and a link to its home page.
#pragma once

#include "platform/dialog.h"

class AboutDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 400;
  static constexpr int kVersion = 1543;
  static constexpr int kWebLink = 1245;
  static constexpr int kMailLink = 1320;

  // "Version: " + the program's version.
  static std::string VersionText();
  bool OnOK(platform::DialogState&, std::string&) override { return true; }

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  // Only OK, which the fields name.
  bool HasStandardButtons() const override { return false; }
};
