// Small test doubles for the surface tests: a host whose Shift and Ctrl can be set, a progress
// service that records its calls and cancels at a chosen pump, one that cancels at a chosen
// cancel query, and a surface owner that records what the surface asked of it. Each installer
// puts the double in place for one scope.
#pragma once

#include <string>
#include <vector>

#include "core/surface_owner.h"
#include "core/therm.h"
#include "platform/host.h"

namespace test {

class KeyHost final : public platform::Host {
 public:
  bool shift = false;
  bool ctrl = false;

  int MessageBox(const std::string&, platform::MessageButtons, platform::MessageIcon, const std::string&) override {
    return platform::IDOK;
  }
  int RunDialog(platform::Dialog&) override { return platform::IDCANCEL; }
  platform::FileDialogResult ChooseFile(const platform::FileDialogRequest&) override { return {}; }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<uint32_t> ChooseColour(uint32_t) override { return std::nullopt; }
  std::unique_ptr<platform::ProgressWindow> CreateProgressWindow(std::function<void()>) override { return nullptr; }
  platform::PumpResult PumpOne() override { return platform::PumpResult::Idle; }
  void SetBusy(bool) override {}
  bool IsShiftDown() const override { return shift; }
  bool IsCtrlDown() const override { return ctrl; }
  bool IsAltDown() const override { return false; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  bool OpenHelpPage(const std::string&) override { return false; }
};

class ScopedHost {
 public:
  explicit ScopedHost(platform::Host& host) : previous_(platform::SetHost(&host)) {}
  ~ScopedHost() { platform::SetHost(previous_); }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  platform::Host* previous_;
};

// Cancels when Pump is called for the cancelAtPump-th time (1-based; 0 never).
class RecordingTherm final : public ThermInterface {
 public:
  int cancelAtPump = 0;
  std::vector<std::string> begins;
  std::vector<double> updates;
  int pumps = 0;
  int ends = 0;
  int clears = 0;
  bool cancelled = false;

  void Begin(const std::string& text, int) override { begins.push_back(text); }
  void End() override { ++ends; }
  void Update(double done, double) override { updates.push_back(done); }
  int Pump() override {
    ++pumps;
    if (cancelAtPump > 0 && pumps == cancelAtPump) cancelled = true;
    return cancelled ? -1 : 0;
  }
  bool IsCancelled() override { return cancelled; }
  void ClearCancel() override {
    ++clears;
    cancelled = false;
  }
  void Cancel() override { cancelled = true; }
};

// Cancels when IsCancelled is asked for the cancelAtQuery-th time (1-based; 0 never).
class QueryCancelTherm final : public ThermInterface {
 public:
  int cancelAtQuery = 0;
  int queries = 0;
  int clears = 0;
  bool cancelled = false;

  void Begin(const std::string&, int) override {}
  void End() override {}
  void Update(double, double) override {}
  int Pump() override { return 0; }
  bool IsCancelled() override {
    if (++queries == cancelAtQuery) cancelled = true;
    return cancelled;
  }
  void ClearCancel() override {
    ++clears;
    cancelled = false;
  }
  void Cancel() override { cancelled = true; }
};

class ScopedTherm {
 public:
  explicit ScopedTherm(ThermInterface& therm) : previous_(SetTherm(&therm)) {}
  ~ScopedTherm() { SetTherm(previous_); }
  ScopedTherm(const ScopedTherm&) = delete;
  ScopedTherm& operator=(const ScopedTherm&) = delete;

 private:
  ThermInterface* previous_;
};

class RecordingView final : public SurfaceView {
 public:
  std::vector<std::vector<int>> shaded;
  int ShadeRegion(int x0, int y0, int x1, int y1, bool progress) override {
    shaded.push_back({x0, y0, x1, y1, progress ? 1 : 0});
    return 0;
  }
};

// An owner whose only say is the sea level (basin filling, incise flow, precipitons read it).
class SeaOwner final : public SurfaceOwner {
 public:
  double sea = 0.0;
  double GetSeaLevel() override { return sea; }
  void PushUndo(const std::string&, int) override {}
  void RedrawRect(int, int, int, int) override {}
  SurfaceView* GetFirstView() override { return nullptr; }
  void SurfaceStorageChanged(SurfMap&) override {}
};

class RecordingOwner final : public SurfaceOwner {
 public:
  RecordingView view;
  bool hasView = true;
  std::vector<std::string> undoLabels;
  int storageChanges = 0;

  void PushUndo(const std::string& label, int) override { undoLabels.push_back(label); }
  void RedrawRect(int, int, int, int) override {}
  SurfaceView* GetFirstView() override { return hasView ? &view : nullptr; }
  void SurfaceStorageChanged(SurfMap&) override { ++storageChanges; }
};

}  // namespace test
