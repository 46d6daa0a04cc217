/*
 * Builds the size and edges pages of the New File wizard and runs them as one sheet. Each page
 * creates its edit controls under the same ids that its DoDataExchange ties to its fields, so an
 * id has to change in both places together. The caller owns both pages, which must live until the
 * sheet closes.
 */
#include "core/file_new_wizard.h"

using platform::ControlKind;

platform::DialogTemplate FileNewPageSize::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Surface Size";
  t.controls = {
      {1000, ControlKind::Static, "Width:"},  {kWidth, ControlKind::Edit, "Width:"},
      {1001, ControlKind::Static, "Height:"}, {kHeight, ControlKind::Edit, "Height:"},
      {1002, ControlKind::Static, "pixels"},
  };
  return t;
}

void FileNewPageSize::DoDataExchange(platform::DataExchange& dx) {
  dx.Text(kWidth, width);
  dx.Text(kHeight, height);
}

platform::DialogTemplate FileNewPageEdges::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Surface Edges";
  t.controls = {
      {1010, ControlKind::Static, "Top:"},   {kTop, ControlKind::Edit, "Top:"},
      {1011, ControlKind::Static, "Left:"},  {kLeft, ControlKind::Edit, "Left:"},
      {1012, ControlKind::Static, "Right:"}, {kRight, ControlKind::Edit, "Right:"},
      {1013, ControlKind::Static, "Bottom:"}, {kBottom, ControlKind::Edit, "Bottom:"},
      {1014, ControlKind::Static, "degrees"},
  };
  return t;
}

void FileNewPageEdges::DoDataExchange(platform::DataExchange& dx) {
  dx.Text(kTop, top);
  dx.Text(kLeft, left);
  dx.Text(kRight, right);
  dx.Text(kBottom, bottom);
}

bool RunFileNewWizard(FileNewPageSize& size, FileNewPageEdges& edges) {
  platform::PropertySheet sheet("New File", true);
  sheet.AddPage(&size);
  sheet.AddPage(&edges);
  // Any result other than IDOK returns false, so the caller should use the pages' fields only
  // after true.
  return sheet.DoModal() == platform::IDOK;
}
