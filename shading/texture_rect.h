// TextureRect: the rectangle of samples a texture computation or a shader works on.
//
// Half-open: columns left .. right - 1 and rows top .. bottom - 1, where "top" is the lower row
// number (row 0 is the south edge). Computations intersect it with (0, 0, width, height); a null
// rectangle means the whole surface.
#pragma once

struct TextureRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
