// The settings of the two grid overlays the view draws over the texture (hexagon and
// rectangular). The document keeps them; colours are 0x00BBGGRR; units 0 pixels, 1 degrees.
#pragma once

struct HexGridSettings {
  bool shown = false;
  float radius = 10.0f;
  float xOffset = 0.0f, yOffset = 0.0f;
  int unit = 0;
  int edgeColour = 0xFFFFFF;
  int edgeWidth = 1;
  int contrastColour = 0;
  int contrastWidth = 1;
};

struct RectGridSettings {
  bool shown = false;
  int unit = 0;
  float xOffset = 0.0f, yOffset = 0.0f;
  float xInterval = 20.0f, yInterval = 20.0f;
  int edgeColour = 0;
  int edgeWidth = 1;
  int contrastColour = 0;
  int contrastWidth = 1;
};
