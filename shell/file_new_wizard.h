// The "New File" wizard: the surface's size in samples, then its edges in degrees.
#pragma once

#include "platform/dialog.h"

class FileNewPageSize : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 421;
  static constexpr int kWidth = 1100;
  static constexpr int kHeight = 1101;
  unsigned width = 512, height = 512;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasStandardButtons() const override { return false; }  // the wizard's own
};

class FileNewPageEdges : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 420;
  static constexpr int kTop = 1102;
  static constexpr int kLeft = 1103;
  static constexpr int kRight = 1104;
  static constexpr int kBottom = 1105;
  double top = 1, left = -1, right = 1, bottom = -1;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  bool HasStandardButtons() const override { return false; }  // the wizard's own
};

// Runs the wizard on the two pages; true when it ended with Finish.
bool RunFileNewWizard(FileNewPageSize& size, FileNewPageEdges& edges);
