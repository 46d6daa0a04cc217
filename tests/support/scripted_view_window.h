// A ViewWindow for tests: a scroll position with limits, a window colour, and a record of what the
// view asked of its window.
#pragma once

#include <algorithm>
#include <vector>

#include "shell/ferrow_view.h"

struct ScriptedViewWindow : ViewWindow {
  int scrollX = 0, scrollY = 0;
  int limitX = 0, limitY = 0;
  uint32_t windowColour = 0x00302010;
  int invalidations = 0;
  int captures = 0, releases = 0;
  int zoomChanges = 0;
  int pageX = 0, pageY = 0;
  struct Menu {
    unsigned id;
    int x, y;
  };
  std::vector<Menu> menus;

  struct Rect {
    int x0, y0, x1, y1;
  };
  std::vector<Rect> rects;  // every InvalidateRect, as given
  int wholeInvalidations = 0;
  int overlayRepaints = 0;

  void InvalidateRect(int x0, int y0, int x1, int y1) override {
    ++invalidations;
    rects.push_back({x0, y0, x1, y1});
  }
  void InvalidateAll() override {
    ++invalidations;
    ++wholeInvalidations;
  }
  void RepaintOverlays() override { ++overlayRepaints; }
  void ZoomChanged(double) override { ++zoomChanges; }
  int ScrollX() const override { return scrollX; }
  int ScrollY() const override { return scrollY; }
  int ScrollLimitX() const override { return limitX; }
  int ScrollLimitY() const override { return limitY; }
  void SetScrollPosition(int x, int y) override {
    scrollX = x;
    scrollY = y;
  }
  // As a scroll bar does: the positions stay within the new ranges.
  void SetScrollRanges(int lx, int ly, int px, int py) override {
    limitX = lx;
    limitY = ly;
    pageX = px;
    pageY = py;
    scrollX = std::clamp(scrollX, 0, lx);
    scrollY = std::clamp(scrollY, 0, ly);
  }
  uint32_t WindowColour() const override { return windowColour; }
  void CaptureMouse() override { ++captures; }
  void ReleaseMouse() override { ++releases; }
  void ShowContextMenu(unsigned id, int x, int y) override { menus.push_back({id, x, y}); }
};
