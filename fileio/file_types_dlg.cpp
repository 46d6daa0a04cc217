/*
 * Shows the registered file handlers as tab-joined rows, with the combined filter string beneath
 * them. Template lays out the controls, and Fill writes both the list and the filter text, on
 * opening and again after a reset or a change of the check box. The window holds no copy of its
 * own: each fill asks FileTypeManager::Instance() afresh.
 */
#include "fileio/file_types_dlg.h"

#include "fileio/file_io.h"
#include "platform/c_locale.h"

namespace FileOperations {

platform::DialogTemplate FileTypeManagerDlg::Template() const {
  using platform::ControlKind;
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "File Types";
  t.controls = {
      platform::Control(1000, ControlKind::Static, "Registered File Definitions:"),
      platform::Control(kList, ControlKind::ListBox, "#\tSize\tDescription\tFilterName\tFilter\tOps"),
      platform::Control(kForceReset, ControlKind::Button, "Force Reset"),
      platform::Control(kShowOpenFilter, ControlKind::Check, "Show Open Filter"),
      platform::Control(kFilterText, ControlKind::Static, ""),
      platform::Control(platform::IDOK, ControlKind::Button, "OK"),
  };
  return t;
}

std::vector<std::string> FileTypeManagerDlg::Rows() {
  std::vector<std::string> rows;
  const auto& handlers = FileTypeManager::Instance().Handlers();
  for (size_t i = 0; i < handlers.size(); ++i) {
    FileTypeInfo info;
    handlers[i]->GetInfo(info);
    // The casts match the %d conversions, which take an int where size_t would not fit.
    rows.push_back(platform::FormatC("%d\t%d\t%s\t%s\t%s\t%08X", static_cast<int>(i), static_cast<int>(info.Size),
                                     info.Description.c_str(), info.FilterName.c_str(), info.Filter.c_str(),
                                     info.Ops));
  }
  return rows;
}

void FileTypeManagerDlg::Fill(platform::DialogState& state) {
  std::string filter;
  FileTypeManager::Instance().BuildFilterString(filter, state.State(kShowOpenFilter) ? OpenMask : SaveMask);
  state.SetText(kFilterText, filter);
  state.SetItems(kList, Rows());
}

void FileTypeManagerDlg::OnInitDialog(platform::DialogState& state) { Fill(state); }

void FileTypeManagerDlg::OnControlChanged(int id, platform::DialogState& state) {
  // The reset comes before Fill, so that the list and filter are built from the instance obtained
  // after Destroy.
  if (id == kForceReset) FileTypeManager::Destroy();
  if (id == kForceReset || id == kShowOpenFilter) Fill(state);
}

void ShowFileTypeManager() {
  FileTypeManagerDlg dlg;
  dlg.DoModal();
}

}  // namespace FileOperations
