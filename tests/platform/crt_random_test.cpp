/*
 * The generator is compared with known first values and with a second implementation of its
 * recurrence. Expected builds the reference sequence from a seed, while Draw pulls values from a
 * generator under test. The process-wide functions share one hidden state, so each test that uses
 * them seeds it first.
 */
#include "platform/crt_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The generator written out independently: state = state * 214013 + 2531011 (mod 2^32), the
// result bits 16..30 of the new state.
std::vector<int> Expected(uint32_t seed, int n) {
  std::vector<int> out;
  uint64_t state = seed;
  for (int i = 0; i < n; ++i) {
    // The state stays below 2^32 and the multiplier below 2^18, so the product fits in 64 bits
    // before the reduction. Seed 1 gives 2745024, and 2745024 / 65536 is 41, the first value
    // expected below.
    state = (state * 214013ull + 2531011ull) % 4294967296ull;
    out.push_back(static_cast<int>((state / 65536ull) % 32768ull));
  }
  return out;
}

// Taken by reference, so the caller's generator moves on by n draws.
std::vector<int> Draw(platform::CrtRandom& r, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Next());
  return out;
}

}  // namespace

TEST(CrtRandom, FirstValuesForSeedsOneAndFortyTwo) {
  platform::CrtRandom one;
  EXPECT_EQ(Draw(one, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  platform::CrtRandom fortyTwo(42);
  EXPECT_EQ(Draw(fortyTwo, 5), (std::vector<int>{175, 400, 17869, 30056, 16083}));
}

TEST(CrtRandom, LongSequencesFollowTheFormulaAndStayInRange) {
  for (uint32_t seed : {0u, 1u, 42u, 0xFFFFFFFFu}) {
    platform::CrtRandom r(seed);
    std::vector<int> got = Draw(r, 2000);
    EXPECT_EQ(got, Expected(seed, 2000)) << seed;
    for (int v : got) ASSERT_TRUE(v >= 0 && v <= platform::CrtRandom::kMax);
  }
}

TEST(CrtRandom, ProcessWideReseeds) {
  platform::CrtSrand(42);
  std::vector<int> a;
  for (int i = 0; i < 3; ++i) a.push_back(platform::CrtRand());
  EXPECT_EQ(a, Expected(42, 3));
  platform::CrtSrand(1);
  EXPECT_EQ(platform::CrtRand(), 41);
}

TEST(CrtRandom, DiscardSkipsExactlyTheDrawsNextWouldMake) {
  for (uint64_t n : {0ull, 1ull, 2ull, 3ull, 17ull, 1000ull, 65537ull}) {
    platform::CrtRandom stepped(42), jumped(42);
    for (uint64_t i = 0; i < n; ++i) stepped.Next();
    jumped.Discard(n);
    EXPECT_EQ(Draw(jumped, 4), Draw(stepped, 4)) << n;
  }
  // A whole period brings the state back.
  platform::CrtRandom a(7), b(7);
  // The recurrence runs through all 2^32 states before repeating, so this jump must land where it
  // began.
  a.Discard(uint64_t(1) << 32);
  EXPECT_EQ(Draw(a, 3), Draw(b, 3));
}

TEST(CrtRandom, AStateTakenOutAndPutBackContinuesTheProcessWideSequence) {
  platform::CrtSrand(42);
  // Drawing from the copy leaves the shared state where it was. Only after the copy is put back
  // does CrtRand give the third value, not the first.
  platform::CrtRandom copy = platform::CrtRandomState();
  std::vector<int> drawn = Draw(copy, 2);
  platform::SetCrtRandomState(copy);
  drawn.push_back(platform::CrtRand());
  EXPECT_EQ(drawn, Expected(42, 3));
}
