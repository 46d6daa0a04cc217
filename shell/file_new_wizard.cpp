#include "shell/file_new_wizard.h"

using platform::ControlKind;

platform::DialogTemplate FileNewPageSize::Template() const {
  platform::DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Surface Size";
  t.controls = {
      platform::Control(1000, ControlKind::Static, "Width:"),  platform::Control(kWidth, ControlKind::Edit, "Width:"),
      platform::Control(1001, ControlKind::Static, "Height:"), platform::Control(kHeight, ControlKind::Edit, "Height:"),
      platform::Control(1002, ControlKind::Static, "pixels"),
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
      platform::Control(1010, ControlKind::Static, "Top:"),   platform::Control(kTop, ControlKind::Edit, "Top:"),
      platform::Control(1011, ControlKind::Static, "Left:"),  platform::Control(kLeft, ControlKind::Edit, "Left:"),
      platform::Control(1012, ControlKind::Static, "Right:"), platform::Control(kRight, ControlKind::Edit, "Right:"),
      platform::Control(1013, ControlKind::Static, "Bottom:"), platform::Control(kBottom, ControlKind::Edit, "Bottom:"),
      platform::Control(1014, ControlKind::Static, "degrees"),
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
  return sheet.DoModal() == platform::IDOK;
}
