// The octave loop of the fractal sums that allow a fractional octave count (fBm, multifractal
// and the expression language's improved-noise sums).
//
// After the first octave, which the caller evaluates, each further octave k = 1, 2, ... raises the
// frequency f by the lacunarity and is weighed by weightOf(k, f); the last octave, when only a
// fraction of it remains, is weighed by that fraction as well. The caller scales its point by the
// lacunarity in addOctave(weight), which returns false to end the sum early. Nothing is allocated;
// the walk runs on whatever thread calls it.
#pragma once

template <typename WeightOf, typename AddOctave>
void WalkFurtherOctaves(double octaves, double lacunarity, WeightOf weightOf, AddOctave addOctave) {
  double remaining = octaves - 1;
  double f = 1.0;
  int k = 0;
  while (remaining > 0) {
    f *= lacunarity;
    double weight = weightOf(++k, f);
    if (remaining < 1) weight *= remaining;
    if (!addOctave(weight)) break;
    remaining -= 1;
  }
}
