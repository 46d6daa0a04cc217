// Falloff profiles of gradients and brushes, and the signed distance of a point to a line.
//
// t runs 0..1 from the start of a ramp to its end. Distances are in the caller's units, with y
// growing upwards.
#pragma once

enum class FalloffMode : int { Linear = 0, Cosine = 1 };

// Cosine: (1 - cos(pi t)) / 2, computed in double precision; any other mode: t itself.
float ApplyFalloff(float t, int mode);
inline float ApplyFalloff(float t, FalloffMode mode) { return ApplyFalloff(t, static_cast<int>(mode)); }

// Positive to the right of the directed line (x1, y1) -> (x2, y2), negative to its left; 0 when
// the two line points (almost) coincide. Single precision.
float SignedDistanceToLine(float px, float py, float x1, float y1, float x2, float y2);
