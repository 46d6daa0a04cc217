// The progress-and-cancel service.
//
// Every long operation reports progress and polls for a cancel through one process-wide
// ThermInterface (GetTherm()). The pattern: Begin once (through a ProgressScope, which ends it);
// every few rows (128 in most loops) Update(row, rows), Pump, and check IsCancelled; after a
// cancel, ClearCancel and return -1. The row loops of core/row_loop.h hold the whole pattern.
// ThermDefault shows the platform's progress window and pumps the platform's events.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

class ThermInterface {
 public:
  virtual ~ThermInterface() = default;
  virtual void Begin(const std::string& text, int stepPercent) = 0;
  virtual void End() = 0;
  virtual void Update(double done, double total) = 0;
  virtual int Pump() = 0;  // 0, or -1 when it found a reason to cancel
  virtual bool IsCancelled() = 0;
  virtual void ClearCancel() = 0;
  virtual void Cancel() = 0;
};

class ThermDefault : public ThermInterface {
 public:
  static constexpr int kCancelled = 27;  // the cancel state: the Escape key's code

  ThermDefault() = default;
  ~ThermDefault() override;
  void Begin(const std::string& text, int stepPercent) override;
  void End() override;
  void Update(double done, double total) override;
  int Pump() override;
  bool IsCancelled() override { return cancelState_ == kCancelled; }
  void ClearCancel() override { cancelState_ = 0; }
  void Cancel() override { cancelState_ = kCancelled; }

  bool HasWindow() const { return window_ != nullptr; }
  int StepPercent() const { return stepPercent_; }
  platform::ProgressWindow* Window() const { return window_.get(); }

  // Resets the process-wide placement memory (the next window opens at its default place).
  static void ResetPlacementMemory();
  // The window's percent text for a shown value, in one format from "0 %" to "100 %".
  static std::string PercentText(int shown);

 private:
  std::unique_ptr<platform::ProgressWindow> window_;
  int cancelState_ = 0;
  int stepPercent_ = 1;
  int lastPercent_ = -1;
};

// The process-wide service. Never null: until one is installed, a ThermDefault is used.
ThermInterface& GetTherm();
// Installs a service (not owned; null restores the built-in default). Returns the previous one.
ThermInterface* SetTherm(ThermInterface* therm);

// The progress of one operation, from Begin at construction to End when the scope is left,
// however it is left: a return, a break or an exception. Without `show` it begins and ends
// nothing. Every road that begins progress holds one, so no error can leave the progress window
// open and the main window's input blocked behind it.
class ProgressScope {
 public:
  ProgressScope(const std::string& text, int stepPercent, bool show = true);
  ~ProgressScope() { End(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  // Ends the progress before the scope does (once; later calls do nothing).
  void End();
  bool Shown() const { return open_; }
  ThermInterface& Therm() const { return *therm_; }

 private:
  ThermInterface* therm_;
  bool open_;
};
