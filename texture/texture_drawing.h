// Vector drawing files: lines of commands, read one whole line at a time. The first character is
// the command, in either case; up to three numbers follow it, each after optional blanks:
//   C r g b   the pen colour; when none of the three is above 1 they are fractions of 255
//   W w       the pen width in pixels
//   M lat lon move to the point of that latitude and longitude (degrees)
//   L lat lon a line with the pen from the current point to this one, which becomes current
// A line with another first character, or with fewer numbers than its command needs, is passed
// over. The pen starts black and one pixel wide at the drawing origin (the north-west corner).
#pragma once

#include <iosfwd>
#include <string>

class SurfMap;

// Draws the stream's lines onto the surface's texture (SurfMap::DrawVectorFile reads a file
// through it): 0; -1 after a cancel; -2 when the stream cannot be read to its end; -3 for a number
// that is not finite or a pen wider than 10000 pixels, with the line named in `problem`.
int DrawVectorLines(SurfMap& surface, std::istream& in, std::string* problem = nullptr);
