// FracNoise: fractal sums over Perlin's classic gradient noise (the noise3 of his 1985 reference code,
// table size 4096), with permutation and gradient tables drawn from a random generator seeded with the
// bound record's seed, so one seed always gives the same terrain.
//
// The five sums are fBm, multifractal, hetero terrain, hybrid multifractal and ridged multifractal
// (the last three as published by F. K. Musgrave). Points are in the generator's own coordinates.
//
// A FracNoise is bound to a FracParms and a generator that it does not own and that must outlive it.
// It reads type, lacunarity, octaves, offset and gain of the record live at every evaluation; a change
// of seed or H needs Reset. Evaluation only reads and may run on many threads at once; Reset writes
// the tables and runs before a parallel loop starts. Octave counts above kMaxOctaves count as
// kMaxOctaves, so no record value makes an evaluation endless.
#pragma once

#include <cstdint>

class FracParms;
class RandomGeneratorInterface;

class PerlinNoiseTables {
 public:
  static constexpr int kSize = 4096;
  static constexpr int kMask = 4095;
  static constexpr int kEntries = 2 * kSize + 2;

  explicit PerlinNoiseTables(RandomGeneratorInterface* generator = nullptr) : generator_(generator) {}

  void SetGenerator(RandomGeneratorInterface* generator) { generator_ = generator; }
  // Draws the permutation and the unit gradients from the generator.
  void Randomize();
  double Noise3(double x, double y, double z) const;

  const int* Permutation() const { return permutation_; }
  const double* Gradient(int index) const { return gradients_[index]; }
  const double (*Gradients4() const)[4] { return gradients_; }

 private:
  friend class FracNoise;
  int permutation_[kEntries] = {};
  // x, y, z and a zero, so that one aligned load fetches a gradient.
  alignas(32) double gradients_[kEntries][4] = {};
  RandomGeneratorInterface* generator_;
};

class FracNoise {
 public:
  static constexpr double kMaxOctaves = 30.0;
  // Spectral weights kept: enough for kMaxOctaves whatever the record says at evaluation time.
  static constexpr int kWeightCount = 32;

  FracNoise(FracParms* parms, RandomGeneratorInterface* generator);
  FracNoise(const FracNoise&) = delete;
  FracNoise& operator=(const FracNoise&) = delete;

  // Seeds the generator with the record's seed and rebuilds the tables and the spectral weights.
  void Reset();
  // Copies the other's tables and record (into the record this one is bound to), then Reset.
  void Assign(const FracNoise& other);

  // The sum that the record's type names; 0 for types other than 2..6.
  double Evaluate(double x, double y, double z) const;
  // Evaluate at n points; the same values as n calls of Evaluate.
  void EvaluateMany(const double* x, const double* y, const double* z, double* out, int64_t n) const;

  double FBm(double x, double y, double z) const;
  double Multifractal(double x, double y, double z, double offset, double gain) const;
  double HeteroTerrain(double x, double y, double z, double offset) const;
  double HybridMultifractal(double x, double y, double z, double offset) const;
  double RidgedMultifractal(double x, double y, double z, double offset, double gain) const;

  const PerlinNoiseTables& Tables() const { return tables_; }
  double OctaveWeightFor(int k, double f) const { return OctaveWeight(k, f); }
  double Weight(int octave) const { return weights_[octave]; }

 private:
  void ComputeSpectralWeights(double H, double lacunarity, double octaves);
  double Octaves() const;
  // pow(f, -H) of octave k for the live lacunarity and H, from a cache when they are unchanged.
  double OctaveWeight(int k, double f) const;

  FracParms* parms_;
  RandomGeneratorInterface* generator_;
  PerlinNoiseTables tables_;
  double weights_[kWeightCount] = {};
  double cached_H_ = 0.0;
  double cached_lacunarity_ = 0.0;
  double octave_weights_[kWeightCount + 1] = {};  // pow(lacunarity^k, -H) by repeated multiplication
};
