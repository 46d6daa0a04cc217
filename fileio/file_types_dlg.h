// The File Types window: every registered handler with its descriptor, and the Open or Save
// filter string. Opened by Save As with Shift held.
#pragma once

#include "platform/dialog.h"

namespace FileOperations {

class FileTypeManagerDlg : public platform::Dialog {
 public:
  static constexpr int kTemplateId = 422;
  static constexpr int kList = 1295;
  static constexpr int kForceReset = 1411;
  static constexpr int kShowOpenFilter = 1468;
  static constexpr int kFilterText = 1217;

  platform::DialogTemplate Template() const override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState&, std::string&) override { return true; }

  // The list's rows: "#", "Size", "Description", "FilterName", "Filter", "Ops" joined by tabs.
  static std::vector<std::string> Rows();

 private:
  void Fill(platform::DialogState& state);
};

}  // namespace FileOperations
