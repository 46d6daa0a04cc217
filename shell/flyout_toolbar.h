// A toolbar whose buttons can carry a flyout: a small second toolbar that opens beside the button
// when it is pressed and held for 500 ms. Releasing the mouse over a flyout button gives the main
// button that button's image and command and runs the command, so one slot stands for a family of
// tools.
//
// CFOToolBar is the state of the press-and-hold road, without timers or widgets: the shell starts
// its timer when OnLButtonDown asks, calls OnTimer when it fires, and applies what OnLButtonUp
// answers. Buttons are indexed as in the toolbar resource (separators count, with command 0).
#pragma once

#include <vector>

struct FlyoutEntry {
  unsigned commandId = 0;  // the main button's current command
  unsigned toolbarId = 0;  // toolbar resource of its flyout
};

class CFOToolBar {
 public:
  static constexpr int kHoldMs = 500;
  enum class Dock { Top, Bottom, Left, Right, Floating };

  explicit CFOToolBar(std::vector<unsigned> buttonCommands) : buttons_(std::move(buttonCommands)) {}

  // Attaches a flyout to the first button with this command; nothing when none has it.
  void AddFlyout(unsigned commandId, unsigned toolbarId);
  void AddFlyoutAt(int index, unsigned toolbarId);
  // The button's position in the image list: non-separator buttons before it.
  int ImageIndexOf(int index) const;
  unsigned ButtonCommand(int index) const;
  // The flyout toolbar of a button, 0 for none.
  unsigned FlyoutOf(int index) const;
  const std::vector<FlyoutEntry>& Flyouts() const { return flyouts_; }

  // A press on button `index` (negative: none). True: start the hold timer.
  bool OnLButtonDown(int index);
  // The hold timer fired: the flyout toolbar to open (0 for none); it is then open.
  unsigned OnTimer();
  bool IsFlyoutOpen() const { return openFlyout_ != 0; }
  unsigned OpenFlyout() const { return openFlyout_; }
  int Pressed() const { return pressed_; }

  // The release. `hotCommand` is the command of the flyout button under the mouse (0 when none or
  // no flyout is open). With one, the pressed button takes that command (the shell copies the
  // image to ImageIndexOf(Pressed())) and it is returned to be sent; else 0. The flyout closes.
  unsigned OnLButtonUp(unsigned hotCommand);

  // Where a flyout opens: below the button when the bar floats or is docked at the top or the
  // bottom, beside it when docked at the left or the right.
  static void Place(Dock dock, int buttonLeft, int buttonTop, int buttonRight, int buttonBottom, int& x, int& y);

 private:
  std::vector<unsigned> buttons_;
  std::vector<FlyoutEntry> flyouts_;
  int pressed_ = -1;
  unsigned pending_ = 0;
  unsigned openFlyout_ = 0;
};
