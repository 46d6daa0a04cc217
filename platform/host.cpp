#include "platform/host.h"

namespace platform {
namespace {

// The host in force until the program or a test installs one: no windows, every question
// answered with Cancel (or No), no progress window, no waiting events.
class HeadlessHost final : public Host {
 public:
  int MessageBox(const std::string&, MessageButtons buttons, MessageIcon, const std::string&) override {
    switch (buttons) {
      case MessageButtons::Ok: return IDOK;
      case MessageButtons::YesNo: return IDNO;
      // The three remaining button sets all have a Cancel button, so one answer fits them.
      default: return IDCANCEL;
    }
  }
  int RunDialog(Dialog&) override { return IDCANCEL; }
  FileDialogResult ChooseFile(const FileDialogRequest& request) override {
    // `ok` stays false, which marks the cancel; the caller's filter choice comes back unchanged.
    FileDialogResult r;
    r.filterIndex = request.filterIndex;
    return r;
  }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<uint32_t> ChooseColour(uint32_t) override { return std::nullopt; }
  std::unique_ptr<ProgressWindow> CreateProgressWindow(std::function<void()>) override { return nullptr; }
  PumpResult PumpOne() override { return PumpResult::Idle; }
  void SetBusy(bool) override {}
  bool IsShiftDown() const override { return false; }
  bool IsCtrlDown() const override { return false; }
  bool IsAltDown() const override { return false; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  bool OpenHelpPage(const std::string&) override { return false; }
};

// Built on first use, so GetHost() also works while other globals are still being constructed.
HeadlessHost& DefaultHost() {
  static HeadlessHost host;
  return host;
}

Host* g_host = nullptr;

}  // namespace

// With three pages and the second cancelled, the third never runs. A sheet without pages returns
// IDOK.
int Host::RunPropertySheet(PropertySheet& sheet) {
  for (Dialog* page : sheet.Pages())
    if (RunDialog(*page) != IDOK) return IDCANCEL;
  return IDOK;
}

int PropertySheet::DoModal() { return GetHost().RunPropertySheet(*this); }

Host& GetHost() { return g_host ? *g_host : DefaultHost(); }

// A null result means the headless host was in force; passing it back restores that.
Host* SetHost(Host* host) {
  Host* previous = g_host;
  g_host = host;
  return previous;
}

}  // namespace platform
