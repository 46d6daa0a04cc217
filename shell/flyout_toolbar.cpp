/*
 * Follows one press on a toolbar from button down, through the hold timer, to the release that may
 * put another command on the button. A flyout is tied to a button's command rather than to its
 * position, so the two must change together.
 */
#include "shell/flyout_toolbar.h"

void CFOToolBar::AddFlyout(unsigned commandId, unsigned toolbarId) {
  for (int i = 0; i < int(buttons_.size()); ++i)
    if (buttons_[i] == commandId) {
      AddFlyoutAt(i, toolbarId);
      return;
    }
}

void CFOToolBar::AddFlyoutAt(int index, unsigned toolbarId) {
  if (index < 0 || index >= int(buttons_.size())) return;
  // Lookups stop at the first match, so a second flyout added for the same command is not reached.
  flyouts_.push_back({buttons_[index], toolbarId});
}

int CFOToolBar::ImageIndexOf(int index) const {
  int k = 0;
  // With commands {10, 0, 11}, index 2 gives image 1, because the separator has no image.
  for (int i = 0; i < index && i < int(buttons_.size()); ++i)
    if (buttons_[i] != 0) ++k;
  return k;
}

unsigned CFOToolBar::ButtonCommand(int index) const {
  return index >= 0 && index < int(buttons_.size()) ? buttons_[index] : 0;
}

unsigned CFOToolBar::FlyoutOf(int index) const {
  const unsigned id = ButtonCommand(index);
  if (id == 0) return 0;
  for (const auto& f : flyouts_)
    if (f.commandId == id) return f.toolbarId;
  return 0;
}

bool CFOToolBar::OnLButtonDown(int index) {
  pressed_ = index;
  if (index < 0) return false;
  pending_ = FlyoutOf(index);
  return pending_ != 0;
}

unsigned CFOToolBar::OnTimer() {
  // A release before this point leaves openFlyout_ at 0, so a short click changes no button.
  openFlyout_ = pending_;
  return openFlyout_;
}

unsigned CFOToolBar::OnLButtonUp(unsigned hotCommand) {
  unsigned send = 0;
  if (openFlyout_ && hotCommand && pressed_ >= 0 && pressed_ < int(buttons_.size())) {
    const unsigned old = buttons_[pressed_];
    for (auto& f : flyouts_)
      if (f.commandId == old) f.commandId = hotCommand;  // the flyout follows the button
    buttons_[pressed_] = hotCommand;
    send = hotCommand;
  }
  openFlyout_ = 0;
  pending_ = 0;
  return send;
}

void CFOToolBar::Place(Dock dock, int left, int top, int right, int bottom, int& x, int& y) {
  if (dock == Dock::Left || dock == Dock::Right) {
    x = right;
    y = top;
  } else {
    x = left;
    y = bottom;
  }
}
