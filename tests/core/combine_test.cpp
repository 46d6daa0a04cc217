/*
 * Pins down the arithmetic for merging an old value with a new one, the falloff curve and line
 * distance, and the combo boxes that offer these choices. Operations and modes are passed as plain
 * numbers or as enum values, and the combo tests fix the order of the item texts. Out-of-range
 * numbers are covered as well: they fall back to a default result, or leave a combo with nothing
 * selected.
 */
#include "core/combine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/combo_fillers.h"
#include "core/falloff.h"

TEST(Combine, EveryModeOnBytePairs) {
  struct Case {
    float oldValue, newValue;
    float expected[7];  // Replace, Add, Subtract, Multiply, Divide, Min, Max
  } cases[] = {
      {0, 0, {0, 0, 0, 0, 0, 0, 0}},
      {5, 0, {0, 5, 5, 0, 5, 0, 5}},
      {0, 255, {255, 255, -255, 0, 0, 0, 255}},
      {128, 64, {64, 192, 64, 8192, 2, 64, 128}},
      {64, 128, {128, 192, -64, 8192, 0.5f, 64, 128}},
      {255, 255, {255, 510, 0, 65025, 1, 255, 255}},
      {3, 3, {3, 6, 0, 9, 1, 3, 3}},
  };
  // The operation number doubles as the index into expected, so the column order must follow the
  // operation numbering. Results are not clamped to a byte: 0 minus 255 stays -255.
  for (const auto& c : cases)
    for (unsigned op = 0; op < 7; ++op)
      EXPECT_EQ(CombineValues(c.oldValue, c.newValue, op), c.expected[op])
          << c.oldValue << " " << c.newValue << " op " << op;
}

TEST(Combine, DivisorWithinTenToTheMinusTenKeepsTheOldValue) {
  EXPECT_EQ(CombineValues(5, 0, 4u), 5);
  EXPECT_EQ(CombineValues(5, 1e-11f, 4u), 5);
  EXPECT_EQ(CombineValues(5, -1e-11f, 4u), 5);
  EXPECT_EQ(CombineValues(5, 9e-11f, 4u), 5);
  // Just beyond the 1e-10 limit the division really happens, giving about 2.5e10.
  EXPECT_FLOAT_EQ(CombineValues(5, 2e-10f, 4u), 5 / 2e-10f);
  EXPECT_EQ(CombineValues(6, -2, CombineOp::Divide), -3);
}

TEST(Combine, UnknownOpsReplace) {
  EXPECT_EQ(CombineValues(5, 2, 9u), 2);
  // 7 is the first number past Max, which is 6.
  EXPECT_EQ(CombineValues(5, 2, 7u), 2);
  EXPECT_EQ(CombineValues(5, 2, 0xFFFFFFFFu), 2);
}

TEST(Combine, MinAndMaxOnTies) {
  // Min takes the new value on a tie, Max the new one too; -0 and +0 show which.
  EXPECT_TRUE(std::signbit(CombineValues(0.0f, -0.0f, CombineOp::Min)));
  EXPECT_TRUE(std::signbit(CombineValues(0.0f, -0.0f, CombineOp::Max)));
}

TEST(Falloff, Profiles) {
  EXPECT_EQ(ApplyFalloff(0.5f, FalloffMode::Cosine), 0.5f);
  // The cosine profile is (1 - cos(pi * t)) / 2; at 0.25 that is (1 - 0.7071068) / 2 = 0.1464466.
  EXPECT_NEAR(ApplyFalloff(0.25f, FalloffMode::Cosine), 0.1464466f, 1e-6);
  EXPECT_EQ(ApplyFalloff(0.0f, 1), 0.0f);
  EXPECT_EQ(ApplyFalloff(1.0f, 1), 1.0f);
  EXPECT_EQ(ApplyFalloff(0.25f, FalloffMode::Linear), 0.25f);
  EXPECT_EQ(ApplyFalloff(0.25f, 7), 0.25f);
}

TEST(Falloff, SignedDistanceToLine) {
  // The sign tells the side: positive is to the right when looking from the first line point to
  // the second, with y pointing up.
  EXPECT_EQ(SignedDistanceToLine(0, -1, 0, 0, 1, 0), 1.0f);
  EXPECT_EQ(SignedDistanceToLine(0, 1, 0, 0, 1, 0), -1.0f);
  EXPECT_EQ(SignedDistanceToLine(3, 0, 0, 0, 0, 2), 3.0f) << "right of a line going north";
  EXPECT_FLOAT_EQ(SignedDistanceToLine(0, 0, 0, 2, 2, 0), std::sqrt(2.0f));
  // With both line points equal there is no direction to measure against, and the result must be 0
  // rather than a division by zero length.
  EXPECT_EQ(SignedDistanceToLine(7, -3, 2, 2, 2, 2), 0.0f);
  EXPECT_EQ(SignedDistanceToLine(7, -3, 2, 2, 2 + 1e-11f, 2), 0.0f);
}

TEST(ComboFillers, OperationSelectionModeAndFalloffCombos) {
  platform::DialogTemplate t;
  t.controls = {platform::Control(1, platform::ControlKind::Combo, "Operation:", {"stale"}),
                platform::Control(2, platform::ControlKind::Combo, "Falloff:")};
  platform::DialogState s(t);
  // The list starts with a "stale" entry, so filling has to replace the items instead of appending
  // to them.
  FillOperationCombo(s, 1, 4);
  EXPECT_EQ(s.Items(1), (std::vector<std::string>{"Replace", "Add", "Subtract", "Multiply", "Divide", "Min", "Max"}));
  EXPECT_EQ(s.State(1), 4);
  EXPECT_EQ(s.Text(1), "Divide");
  FillOperationCombo(s, 1, 7);
  EXPECT_EQ(s.State(1), -1);
  FillSelectionModeCombo(s, 1, 2);
  EXPECT_EQ(s.Items(1), (std::vector<std::string>{"Replace", "Add", "Subtract"}));
  EXPECT_EQ(s.State(1), 2);
  EXPECT_EQ(s.Text(1), "Subtract");
  FillSelectionModeCombo(s, 1, 3);
  EXPECT_EQ(s.State(1), -1);
  s.SetState(2, 0);
  FillFalloffCombo(s, 2);
  EXPECT_EQ(s.Items(2), (std::vector<std::string>{"Linear", "Cosine"}));
  // FillFalloffCombo takes no index to select, so the combo ends up without a selection.
  EXPECT_EQ(s.State(2), -1);
}
