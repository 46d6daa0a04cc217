/*
 * Runs a byte-per-sample selection mask through creation, combining, reads, polygon fills,
 * feathering, undo and copying. The tests build their own masks, so no mask state passes from one
 * test to the next. Besides the bytes, the checks follow two flags: whether the mask is active now
 * and whether it was active before. Writing a non-zero byte turns the mask on, so several tests
 * call Deactivate after filling it, to prove that the operation under test switches it on by
 * itself.
 */
#include "core/selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/mask_blur.h"
#include "support/surface_test_doubles.h"

namespace {

// Copies the mask row by row from row 0, relying on rows that follow each other without padding.
// Use it only on a mask that has storage: an empty one reports width -1, which gives no usable
// length.
std::vector<uint8_t> Bytes(Selection& s) {
  return std::vector<uint8_t>(s.GetBits(), s.GetBits() + s.GetWidth() * s.GetHeight());
}

// A side of 25000 is refused with -2 and a negative one with -1, while 24999 and even 0 x 0 are
// accepted. A refusal must leave size, bytes and activity as they were; success starts with an
// inactive, zeroed mask.
TEST(Selection, CreateLimits) {
  struct Case {
    int w, h, result;
  } cases[] = {{25000, 10, -2}, {10, 25000, -2}, {-1, 5, -1}, {5, -1, -1}, {24999, 10, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    Selection s(3, 2);
    // Marks the old contents and activates the mask, so that a refused Create can be told from one
    // that reset it.
    s.SetByte(1, 1, 9);
    EXPECT_EQ(s.Create(c.w, c.h), c.result) << c.w << " x " << c.h;
    if (c.result != 0) {
      EXPECT_EQ(s.GetWidth(), 3);
      EXPECT_EQ(s.GetByte(1, 1), 9);
      EXPECT_TRUE(s.IsActive());
    } else {
      EXPECT_EQ(s.GetWidth(), c.w);
      EXPECT_FALSE(s.IsActive());
      EXPECT_TRUE(s.WasActive());  // the old flag
      EXPECT_FALSE(s.AnyNonZero());
    }
  }
}

// Add and subtract saturate: 100 + 200 gives 255 and 100 - 200 gives 0. Intersect and exclusive
// work on selected or not, with 128 counting as selected and 127 not, so they store only 0 or 255
// here. Adding 16 to a mode changes nothing, and the unknown mode 9 acts as replace.
TEST(Selection, CombineAtTable) {
  struct Case {
    int mode;
    uint8_t b, v, result;
  } cases[] = {
      {kSelectReplace, 100, 200, 200}, {kSelectAdd, 100, 200, 255},     {kSelectAdd, 10, 20, 30},
      {kSelectSubtract, 100, 200, 0},  {kSelectSubtract, 200, 50, 150}, {kSelectIntersect, 127, 255, 0},
      {kSelectIntersect, 128, 128, 255}, {kSelectExclusive, 200, 50, 255}, {kSelectExclusive, 200, 200, 0},
      {kSelectExclusive, 10, 20, 0},   {16 + kSelectAdd, 100, 100, 200}, {9, 100, 7, 7},
  };
  for (const Case& c : cases) {
    Selection s(2, 2);
    s.SetByte(0, 0, c.b);
    // SetByte has just activated the mask. Without this call the IsActive check below would pass
    // whatever CombineAt did, and WasActive would not be false.
    s.Deactivate();
    s.CombineAt(0, 0, c.v, c.mode);
    EXPECT_EQ(s.GetByte(0, 0), c.result) << "mode " << c.mode << ": " << int(c.b) << ", " << int(c.v);
    EXPECT_TRUE(s.IsActive());  // a non-zero value activates, whatever it stored
    EXPECT_FALSE(s.WasActive());
  }
}

// The weight is scaled by 255 and truncated, so 0.5 gives 127.5 and then 127. Clamping has to come
// before the conversion: 1.01 scales to 257.55, which would wrap to 1 in a byte. NaN counts as 0.
TEST(Selection, WeightsClampInsteadOfWrapping) {
  struct Case {
    float weight;
    uint8_t byte;
  } cases[] = {{0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {1.01f, 255}, {7.0f, 255}, {-0.2f, 0}, {NAN, 0}};
  for (const Case& c : cases) {
    Selection s(2, 1);
    s.SetWeight(1, 0, c.weight);
    EXPECT_EQ(s.GetByte(1, 0), c.byte) << c.weight;
    s.SetByte(0, 0, 100);
    // Adds the converted byte, not the raw weight: 0.5 over 100 gives 227, and 1.0 saturates at
    // 255.
    s.CombineWeightAt(0, 0, c.weight, kSelectAdd);
    EXPECT_EQ(s.GetByte(0, 0), std::min(255, 100 + c.byte)) << c.weight;
  }
}

// The two checked reads have opposite fallbacks. Outside the mask or while it is inactive, the
// byte reads 0 but the weight reads 1, so that without a selection an edit applies in full.
TEST(Selection, CheckedReads) {
  Selection s(3, 3);
  s.SetByte(1, 1, 51);
  EXPECT_EQ(s.GetByteChecked(1, 1), 51);
  EXPECT_FLOAT_EQ(s.GetWeightChecked(1, 1), 51 * 0.003921569f);
  EXPECT_EQ(s.GetByteChecked(3, 1), 0);
  EXPECT_EQ(s.GetWeightChecked(-1, 1), 1.0f);
  s.Deactivate();
  EXPECT_EQ(s.GetByteChecked(1, 1), 0);
  EXPECT_EQ(s.GetWeightChecked(1, 1), 1.0f);
  EXPECT_EQ(s.GetByte(1, 1), 51);  // deselect keeps the bytes
}

// A mask without storage must accept each of these calls at any position, even far outside, and
// stay inactive. SetActive(true) cannot turn it on either.
TEST(Selection, EmptyMaskReadsAsNothingSelected) {
  Selection s;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetWidth(), -1);
  s.SetActive(true);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(s.GetByte(26000, 3), 0);
  EXPECT_EQ(s.GetWeight(26000, 3), 0.0f);
  EXPECT_EQ(s.GetByteChecked(26000, 3), 0);
  EXPECT_EQ(s.GetWeightChecked(26000, 3), 1.0f);
  s.SetByte(0, 0, 255);
  s.SelectAll();
  s.Invert();
  s.SelectRow(0, kSelectAdd);
  s.FillPolygon({{0, 0}, {5, 0}, {5, 5}}, 1.0f, kSelectReplace, 0.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(s.GetRows(), nullptr);
}

// Each byte becomes 255 minus itself. Activity afterwards needs more than a non-zero byte: 155
// leaves the mask active, 55 does not, unlike CombineAt.
TEST(Selection, InvertActivity) {
  struct Case {
    uint8_t before, after;
    bool active;
  } cases[] = {{255, 0, false}, {100, 155, true}, {200, 55, false}};
  for (const Case& c : cases) {
    Selection s(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) s.SetByte(x, y, c.before);
    s.Invert();
    EXPECT_EQ(s.GetByte(1, 1), c.after);
    EXPECT_EQ(s.IsActive(), c.active) << int(c.before);
  }
}

TEST(Selection, RowsColumnsAndWholeMask) {
  Selection s(3, 2);
  s.SelectColumn(1, kSelectReplace);
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0, 255, 0, 0, 255, 0}));
  // Row 0 holds 0, 255, 0, so exclusive flips it to 255, 0, 255 and leaves row 1 alone.
  s.SelectRow(0, kSelectExclusive);
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{255, 0, 255, 0, 255, 0}));
  s.SelectColumn(3, kSelectReplace);  // outside: nothing
  EXPECT_TRUE(s.IsActive());
  s.Clear();
  EXPECT_FALSE(s.IsActive());
  s.SelectAll();
  EXPECT_TRUE(s.IsActive());
  // The bytes stay at 255, so UpdateActive finds them and turns the mask on again; WasActive then
  // reflects the inactive state in between.
  s.Deactivate();
  s.UpdateActive();
  EXPECT_TRUE(s.IsActive());
  EXPECT_FALSE(s.WasActive());
}

// Assign takes over the source's size as well, and an empty source empties the target without an
// error. WasActive ends up true although b itself had never been active.
TEST(Selection, AssignCopiesBytesAndFlag) {
  Selection a(4, 3), b(2, 2);
  a.SetByte(3, 2, 77);
  ASSERT_EQ(b.Assign(a), 0);
  EXPECT_EQ(b.GetWidth(), 4);
  EXPECT_EQ(b.GetByte(3, 2), 77);
  EXPECT_TRUE(b.IsActive());
  EXPECT_TRUE(b.WasActive());
  Selection empty;
  ASSERT_EQ(b.Assign(empty), 0);
  EXPECT_TRUE(b.IsEmpty());
}

// One fill over a mask whose bytes all start at before, with the bytes expected inside and outside
// the square.
struct FillCase {
  const char* name;
  int mode;
  float value;
  uint8_t before;
  uint8_t inside, outside;
};

// Fills combine differently from CombineAt. Add keeps the larger value, so 127 over 200 stays 200.
// Subtracting a quarter caps the byte at 255 - 63.75, giving 191 from 250. Replace and intersect
// also clear everything outside the polygon.
TEST(Selection, FillPolygonPerMode) {
  const FillCase cases[] = {
      {"replace", kSelectReplace, 1.0f, 60, 255, 0},
      {"replace half", kSelectReplace, 0.5f, 60, 127, 0},
      {"add", kSelectAdd, 0.5f, 200, 200, 200},
      {"add over less", kSelectAdd, 1.0f, 60, 255, 60},
      {"subtract", kSelectSubtract, 1.0f, 200, 0, 200},
      {"subtract a quarter", kSelectSubtract, 0.25f, 250, 191, 250},
      {"intersect", kSelectIntersect, 1.0f, 200, 255, 0},
      {"exclusive", kSelectExclusive, 1.0f, 200, 0, 255},
      {"value clamped", kSelectReplace, 3.0f, 0, 255, 0},
  };
  for (const FillCase& c : cases) {
    Selection s(6, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) s.SetByte(x, y, c.before);
    s.Deactivate();
    // Mask positions: the square covers columns 1..3 of rows 1..3.
    s.FillPolygon({{1, 1}, {4, 1}, {4, 4}, {1, 4}}, c.value, c.mode, 0.0f);
    EXPECT_EQ(s.GetByte(2, 2), c.inside) << c.name;
    EXPECT_EQ(s.GetByte(3, 3), c.inside) << c.name;
    EXPECT_EQ(s.GetByte(4, 2), c.outside) << c.name;  // right edge excluded
    EXPECT_EQ(s.GetByte(2, 4), c.outside) << c.name;  // high row excluded
    EXPECT_EQ(s.GetByte(0, 0), c.outside) << c.name;
    EXPECT_TRUE(s.IsActive()) << c.name;
  }
}

TEST(Selection, FillPolygonRowsAreMaskRows) {
  Selection s(4, 4);
  s.FillPolygon({{0, 0}, {4, 0}, {0, 4}}, 1.0f, kSelectReplace, 0.0f);
  // The triangle's long side runs along row 0, the south row.
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 0, 0, 255, 0, 0, 0}));
}

TEST(Selection, FillPolygonWithFeather) {
  Selection s(5, 5);
  // One sample, feathered with sigma 0.4 (taps 0.0404, 0.9192, 0.0404): 255 -> 234.4 across, then
  // 215.47 at the centre, 9.47 beside it and 0.42 on the diagonals.
  s.FillPolygon({{2, 2}, {3, 2}, {3, 3}, {2, 3}}, 1.0f, kSelectReplace, 0.4f);
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 0,  0, 0, 9, 0, 0,  0, 9, 215, 9, 0,
                                         0, 0, 9, 0, 0,  0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(s), expected);
}

// Up to 1 the feather is the sigma itself; 1.2 and 1.5 are halved, and 3 becomes three passes of
// sigma 1. The reference blurs a hard fill the same way and must match byte for byte.
TEST(Selection, FeatherMapping) {
  struct Case {
    float feather;
    std::vector<float> sigmas;
  } cases[] = {{1.0f, {1.0f}}, {1.2f, {0.6f}}, {1.5f, {0.75f}}, {3.0f, {1.0f, 1.0f, 1.0f}}};
  for (const Case& c : cases) {
    Selection s(12, 10);
    const std::vector<SelectionPoint> square = {{3, 3}, {8, 3}, {8, 7}, {3, 7}};
    s.FillPolygon(square, 1.0f, kSelectReplace, c.feather);
    Selection hard(12, 10);
    hard.FillPolygon(square, 1.0f, kSelectReplace, 0.0f);
    // Works in place, each pass on the bytes left by the one before.
    for (float sigma : c.sigmas) BlurMaskGaussian(hard.GetBits(), 12, 10, sigma);
    EXPECT_EQ(Bytes(s), Bytes(hard)) << c.feather;
  }
}

// Two points enclose nothing and must not touch the mask. A mask one sample wide gets no fill even
// from a valid triangle.
TEST(Selection, FillPolygonNeedsThreePointsAndTwoSamples) {
  Selection s(4, 4);
  s.FillPolygon({{0, 0}, {4, 4}}, 1.0f, kSelectReplace, 0.0f);
  EXPECT_FALSE(s.IsActive());
  Selection thin(1, 4);
  thin.FillPolygon({{0, 0}, {1, 0}, {1, 4}}, 1.0f, kSelectReplace, 0.0f);
  EXPECT_FALSE(thin.AnyNonZero());
}

// The record keeps the bytes from the moment it was made and writes them back into s, so s has to
// outlive it. A 3 x 3 record is refused by a 4 x 3 mask.
TEST(Selection, UndoRecordRefusesAnotherSize) {
  Selection s(3, 3);
  s.SetByte(0, 0, 10);
  std::unique_ptr<Undo::UndoData> record;
  ASSERT_TRUE(s.CreateUndoData(record));
  s.SetByte(0, 0, 99);
  EXPECT_TRUE(record->Restore());
  EXPECT_EQ(s.GetByte(0, 0), 10);
  Selection other(4, 3);
  EXPECT_FALSE(other.RestoreUndoData(*record));
}

TEST(Selection, CombineModeFromKeys) {
  struct Case {
    bool shift, ctrl;
    int mode;
  } cases[] = {{false, false, kSelectReplace}, {true, false, kSelectAdd}, {false, true, kSelectSubtract},
               {true, true, kSelectIntersect}};
  // GetCombineModeFromKeys takes no arguments and reads the keys from the installed host, so the
  // host must be in place before the loop.
  test::KeyHost host;
  test::ScopedHost scoped(host);
  for (const Case& c : cases) {
    host.shift = c.shift;
    host.ctrl = c.ctrl;
    EXPECT_EQ(GetCombineModeFromKeys(), c.mode);
  }
}

}  // namespace

// Copies leave the pages of zeros they can untouched, and are exact whatever each side held: a
// mask mostly zero over a full one, a full one over a new one, of the same size and of another.
TEST(Selection, CopiesAreExactOverAnyMask) {
  const int w = 1500, h = 700;  // more than a page a row, rows not a whole number of pages
  Selection sparse(w, h), full(w, h), fresh(w, h), other(31, 17);
  // Sets 14 bytes, all in row 350, leaving long runs of zeros on both sides.
  for (int x = 100; x < 1400; x += 97) sparse.SetByte(x, 350, 200);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) full.SetByte(x, y, 255);
  // Compares bytes only, over w x h; sizes and flags are not looked at.
  auto same = [&](const Selection& a, const Selection& b) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (a.GetByte(x, y) != b.GetByte(x, y)) return false;
    return true;
  };
  // Starts full, so any run of zeros that the copy wrongly skipped would still show 255.
  Selection target(full);
  ASSERT_EQ(target.Assign(sparse), 0);
  EXPECT_TRUE(same(target, sparse));
  ASSERT_EQ(fresh.Assign(full), 0);
  EXPECT_TRUE(same(fresh, full));
  ASSERT_EQ(other.Assign(sparse), 0);
  EXPECT_TRUE(same(other, sparse));
}
