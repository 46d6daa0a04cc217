#include "core/therm.h"

#include <cmath>

#include "platform/c_locale.h"

namespace {

// Every progress window after the first opens where the previous one was when it closed.
platform::WindowPlacement g_savedPlacement;
bool g_firstWindow = true;

ThermInterface* g_therm = nullptr;

}  // namespace

// The window goes with the service, and with it the block on the main window's input.
ThermDefault::~ThermDefault() { End(); }

void ThermDefault::ResetPlacementMemory() {
  g_savedPlacement = {};
  g_firstWindow = true;
}

std::string ThermDefault::PercentText(int shown) { return platform::FormatC("%d %%", shown); }

void ThermDefault::Begin(const std::string& text, int stepPercent) {
  if (window_) {
    window_->SetText(text);
    return;
  }
  stepPercent_ = (stepPercent >= 1 && stepPercent <= 99) ? stepPercent : 10;
  window_ = platform::GetHost().CreateProgressWindow([this] { Cancel(); });
  if (window_) {
    ClearCancel();
    platform::GetHost().SetBusy(true);
    if (!g_firstWindow && g_savedPlacement.valid) window_->SetPlacement(g_savedPlacement);
    window_->SetText(text);
    window_->SetPos(0);
    window_->SetPercentText(PercentText(0));
  }
  g_firstWindow = false;
}

void ThermDefault::End() {
  if (!window_) return;
  g_savedPlacement = window_->Placement();
  window_.reset();
  platform::GetHost().SetBusy(false);
}

void ThermDefault::Update(double done, double total) {
  if (!window_ || std::fabs(total) < 1e-20) return;
  const double exact = done * 100.0 / total;
  // A NaN or a ratio beyond int has no whole percent to show.
  if (!(std::fabs(exact) < 2147483647.0)) return;
  int percent = static_cast<int>(exact);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  if (percent % stepPercent_ != 0) return;
  // The window's own pump runs before the bar moves, so paints and timers keep running. An
  // Escape pressed meanwhile is the progress window's Cancel; a quit stays requested for the
  // operation's next Pump.
  for (;;) {
    platform::PumpResult r = platform::GetHost().PumpOne();
    if (r == platform::PumpResult::Dispatched) continue;
    if (r == platform::PumpResult::Escape) Cancel();
    break;
  }
  window_->SetPos(percent);
  int shown = percent == 100 ? 100 : percent % 100;
  const std::string text = PercentText(shown);
  if (window_->PercentText() != text) window_->SetPercentText(text);
}

int ThermDefault::Pump() {
  auto& host = platform::GetHost();
  // Input other than Cancel and Escape stays blocked while an operation pumps, with or without
  // a progress window, so no command can start inside another.
  if (!window_) host.SetBusy(true);
  int result = 0;
  for (;;) {
    platform::PumpResult r = host.PumpOne();
    if (r == platform::PumpResult::Idle) break;
    if (r == platform::PumpResult::Escape || r == platform::PumpResult::Quit) {
      Cancel();
      result = -1;
      break;
    }
  }
  if (!window_) host.SetBusy(false);
  return result;
}

ThermInterface& GetTherm() {
  static ThermDefault fallback;
  return g_therm ? *g_therm : fallback;
}

ThermInterface* SetTherm(ThermInterface* therm) {
  ThermInterface* previous = g_therm;
  g_therm = therm;
  return previous;
}

ProgressScope::ProgressScope(const std::string& text, int stepPercent, bool show)
    : therm_(&GetTherm()), open_(show) {
  if (!open_) return;
  try {
    therm_->Begin(text, stepPercent);
  } catch (...) {
    therm_->End();  // whatever Begin opened before it failed
    throw;
  }
}

void ProgressScope::End() {
  if (!open_) return;
  open_ = false;
  therm_->End();
}
