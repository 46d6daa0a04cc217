// The C runtime's small pseudo-random function, as our own generator.
//
// Some commands draw from the run-time library's process-wide rand() (values 0..32767) and
// reseed it with srand(). The C library here has a different range and sequence, so Ferrow
// carries the classic fixed linear congruential generator itself: state = state * 214013 +
// 2531011 (mod 2^32), result (state >> 16) & 0x7fff, seed 1 until srand is called. The same
// seed therefore gives the same terrain on every platform.
#pragma once

#include <cstdint>

namespace platform {

class CrtRandom {
 public:
  static constexpr int kMax = 0x7fff;

  explicit CrtRandom(unsigned seed = 1) : state_(seed) {}
  void Seed(unsigned seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }

 private:
  uint32_t state_;
};

// The process-wide generator (seed 1 at start). Safe to call from several threads, though the
// order of draws then depends on timing: parallel loops should use their own CrtRandom.
int CrtRand();
void CrtSrand(unsigned seed);

}  // namespace platform
