// The press-and-hold road of a flyout toolbar.
#include "shell/flyout_toolbar.h"

#include <gtest/gtest.h>

namespace {

CFOToolBar MainBar() {
  // New, |, rectangle (flyout 201), freehand (flyout 202), wand.
  CFOToolBar bar({57600, 0, 32787, 32786, 33263});
  bar.AddFlyout(32787, 201);
  bar.AddFlyout(32786, 202);
  bar.AddFlyout(12345, 203);  // no such button: nothing
  return bar;
}

TEST(FlyoutToolbar, ImageIndicesSkipSeparators) {
  CFOToolBar bar = MainBar();
  EXPECT_EQ(bar.ImageIndexOf(0), 0);
  EXPECT_EQ(bar.ImageIndexOf(2), 1);
  EXPECT_EQ(bar.ImageIndexOf(4), 3);
  EXPECT_EQ(bar.Flyouts().size(), 2u);
}

TEST(FlyoutToolbar, AShortClickOpensNothingAndSendsNothingOfItsOwn) {
  CFOToolBar bar = MainBar();
  EXPECT_TRUE(bar.OnLButtonDown(2));
  EXPECT_EQ(bar.OnLButtonUp(0), 0u);
  EXPECT_FALSE(bar.IsFlyoutOpen());
  EXPECT_FALSE(bar.OnLButtonDown(4));  // a button without a flyout never starts the timer
}

TEST(FlyoutToolbar, ReleasingOnAFlyoutButtonTakesItsCommandAndTheFlyoutFollows) {
  CFOToolBar bar = MainBar();
  ASSERT_TRUE(bar.OnLButtonDown(2));
  EXPECT_EQ(bar.OnTimer(), 201u);
  EXPECT_EQ(bar.OnLButtonUp(33262), 33262u);  // the ellipse tool
  EXPECT_EQ(bar.ButtonCommand(2), 33262u);
  EXPECT_FALSE(bar.IsFlyoutOpen());
  ASSERT_TRUE(bar.OnLButtonDown(2));
  EXPECT_EQ(bar.OnTimer(), 201u);
  EXPECT_EQ(bar.OnLButtonUp(0), 0u);  // released outside: nothing changes
  EXPECT_EQ(bar.ButtonCommand(2), 33262u);
}

TEST(FlyoutToolbar, OpensBelowOrBesideTheButton) {
  int x, y;
  CFOToolBar::Place(CFOToolBar::Dock::Top, 10, 20, 34, 44, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 44);
  CFOToolBar::Place(CFOToolBar::Dock::Left, 10, 20, 34, 44, x, y);
  EXPECT_EQ(x, 34);
  EXPECT_EQ(y, 20);
}

}  // namespace
