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
  // The state `count` draws after `state`: the step x -> a x + c composed with itself by squaring,
  // so that each row of a parallel loop can start where the serial draws reach it.
  static uint32_t StateAfter(uint32_t state, uint64_t count) {
    uint32_t a = 214013u, c = 2531011u;  // one step
    uint32_t ja = 1u, jc = 0u;            // the steps taken so far
    while (count) {
      if (count & 1u) {
        ja *= a;
        jc = jc * a + c;
      }
      c = c * a + c;
      a *= a;
      count >>= 1;
    }
    return ja * state + jc;
  }
  void Seed(unsigned seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }
  // Moves on as n calls of Next would, in a few dozen steps: the state after n steps is
  // A state + C with A and C built by squaring. A parallel loop gives each row the generator of
  // its first draw this way and draws exactly the serial sequence.
  void Discard(uint64_t n) {
    uint32_t a = 214013u, c = 2531011u;  // one step
    uint32_t ta = 1u, tc = 0u;           // the steps taken so far
    for (; n; n >>= 1) {
      if (n & 1) {
        ta *= a;
        tc = tc * a + c;
      }
      c = c * a + c;  // two of the steps so far
      a *= a;
    }
    state_ = state_ * ta + tc;
  }

 private:
  uint32_t state_;
};

// The process-wide generator (seed 1 at start). Safe to call from several threads, though the
// order of draws then depends on timing: parallel loops should use their own CrtRandom.
int CrtRand();
void CrtSrand(unsigned seed);

// The process-wide generator as it stands, and a generator put in its place: a long sequential
// run draws from its own copy without a lock per draw and hands the state back when it is done,
// so the draws are exactly those of as many CrtRand calls.
CrtRandom CrtRandomState();
void SetCrtRandomState(const CrtRandom& random);

}  // namespace platform
