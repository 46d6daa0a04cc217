// The generic value-entry dialogs: one, two or three numbers, a width and height, and the
// interpolation setup.
//
// Callers copy their kept values into the fields, run DoModal and take the fields back only
// when it returned IDOK; after Cancel the fields hold what the caller put in. Numbers are
// exchanged as text in the C locale. The help id given to a constructor replaces the template
// id as the dialog's help context.
#pragma once

#include <string>

#include "platform/dialog.h"

class SingleValEntryDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 479;
  static constexpr int kLabel = 1506;
  static constexpr int kValue = 1535;

  SingleValEntryDlg(std::string title, std::string label, double initial, int helpId)
      : value(initial), title(std::move(title)), label(std::move(label)), helpId_(helpId) {}

  double value;
  std::string title;
  std::string label;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  int HelpId() const override { return helpId_; }

 private:
  int helpId_;
};

class DoubleValEntryDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 411;
  static constexpr int kLabel1 = 1507;
  static constexpr int kLabel2 = 1508;
  static constexpr int kValue1 = 1536;
  static constexpr int kValue2 = 1537;

  explicit DoubleValEntryDlg(int helpId) : helpId_(helpId) {}
  DoubleValEntryDlg(std::string title, std::string label1, double value1, std::string label2, double value2,
                    int helpId)
      : title(std::move(title)), value1(value1), label1(std::move(label1)), value2(value2),
        label2(std::move(label2)), helpId_(helpId) {}

  std::string title = "Double Value Entry";
  double value1 = 0;
  std::string label1 = "Value 1:";
  double value2 = 0;
  std::string label2 = "Value 2:";

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  int HelpId() const override { return helpId_; }

 private:
  int helpId_;
};

// Its labels travel through data exchange like the values: loading shows them, saving reads the
// statics' texts back.
class TripleValueEntryDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 500;
  static constexpr int kFirstLabel = 1262;  // label k (0..2) is kFirstLabel + k
  static constexpr int kFirstValue = 1539;  // value k is kFirstValue + k

  explicit TripleValueEntryDlg(int helpId) : helpId_(helpId) {}

  std::string label1, label2, label3;
  double value1 = 0, value2 = 0, value3 = 0;
  std::string title;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  int HelpId() const override { return helpId_; }

 private:
  int helpId_;
};

class SizeDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 480;
  static constexpr int kHeight = 1253;
  static constexpr int kWidth = 1254;
  static constexpr unsigned kMaxSize = 1000000;

  unsigned height = 0;
  unsigned width = 0;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// Picks a surface interpolation mode (0 nearest .. 4 Beta-spline) and the Beta-spline's bias and
// tension, which are editable only for mode 4. After OK the caller stores the three and rebuilds
// the Beta-spline basis.
class InterpolationSetupDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 435;
  static constexpr int kType = 1521;
  static constexpr int kTension = 1511;
  static constexpr int kBias = 1082;
  static constexpr int kBetaSpline = 4;

  int type = 1;
  double tension = 0;
  double bias = 0;

  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 private:
  void TakeControlsAndEnable(platform::DialogState& state);
};
