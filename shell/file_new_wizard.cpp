/*
 * Builds a two-page wizard whose edit fields are bound to the members of the caller's page
 * objects. The values in those objects are the starting values, and the answers are read back from
 * them afterwards.
 */
#include "shell/file_new_wizard.h"

platform::DialogTemplate FileNewPageSize::Frame() const { return platform::DialogFrame(kTemplateId, "Surface Size"); }

void FileNewPageSize::Fields(platform::FieldList& f) {
  f.Static(1000, "Width:").Edit(kWidth, "Width:", width);
  f.Static(1001, "Height:").Edit(kHeight, "Height:", height);
  f.Static(1002, "pixels");
}

platform::DialogTemplate FileNewPageEdges::Frame() const { return platform::DialogFrame(kTemplateId, "Surface Edges"); }

void FileNewPageEdges::Fields(platform::FieldList& f) {
  f.Static(1010, "Top:").Edit(kTop, "Top:", top);
  f.Static(1011, "Left:").Edit(kLeft, "Left:", left);
  f.Static(1012, "Right:").Edit(kRight, "Right:", right);
  f.Static(1013, "Bottom:").Edit(kBottom, "Bottom:", bottom);
  f.Static(1014, "degrees");
}

bool RunFileNewWizard(FileNewPageSize& size, FileNewPageEdges& edges) {
  platform::PropertySheet sheet("New File", true);
  // The sheet holds pointers to the caller's pages, so both must stay alive until DoModal returns.
  sheet.AddPage(&size);
  sheet.AddPage(&edges);
  return sheet.DoModal() == platform::IDOK;
}
