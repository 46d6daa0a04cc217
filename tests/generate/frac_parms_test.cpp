/*
 * Takes FracParms through its text form: BlockText and WriteBlock produce the block, ReadBlock
 * parses it back through a tokenizer. The parameterized tests run once per locale, because a
 * decimal comma in the process locale must change neither writing nor reading. The remaining tests
 * cover partial, cut-off and out-of-range blocks.
 */
#include "generate/frac_parms.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/tokenizer.h"

namespace {

const char kDefaultBlock[] =
    "FracParms\n"
    "Type 6\n"
    "Seed 12345\n"
    "Func \"sinc(r)\"\n"
    "Plasma 125.00000, 4.00000\n"
    "Procedural 1.00000, 1.90000, 7.00000, 1.00000, 2.00000, 1\n"
    "Position -10.00000, -10.00000, -10.00000\n"
    "Range 2.00000, 2.00000, 2.00000\n"
    "Bounds 90.00000, -180.00000, 180.00000, -90.00000\n"
    "Scale 0,1.00000, -1.00000, 0.00000\n"
    "FracParmsEnd\n";

// Returns the result of ReadBlock: 0 once the end keyword is reached, -1 if the text stops before
// it. Fields the text does not name keep the values `p` already had.
int ReadText(FracParms& p, const std::string& text, std::vector<std::string>* problems = nullptr) {
  Parser::Tokenizer t;
  t.OpenText(text);
  return p.ReadBlock(t, problems);
}

// Every value set here differs from its default, so a field dropped on the way shows up. The
// fractions are exact both in binary and in five decimals, which lets the round trip be compared
// for equality.
FracParms Changed() {
  FracParms p;
  p.type = 2;
  p.seed = -77;
  // The quotation marks inside the expression must survive being written within a quoted string.
  p.expression = "12d30'36\" + \"x\" * sin(y)";
  p.rf = 1.5;
  p.irf = -2.25;
  p.H = 0.75;
  p.lacunarity = 2.5;
  p.octaves = 8.5;
  p.offset = 0.125;
  p.gain = 3;
  p.spherical = 0;
  p.positionX = 1;
  p.positionY = 2;
  p.positionZ = 3;
  p.sizeX = 4;
  p.sizeY = 5;
  p.sizeZ = 6;
  p.top = 45;
  p.left = -90;
  p.right = 90;
  p.bottom = -45;
  p.scale.type = 2;
  p.scale.high = 100;
  p.scale.breakValue = 0.5;
  p.scale.low = -100;
  return p;
}

class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    saved_ = std::setlocale(LC_ALL, nullptr);
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ProcessLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

class FracParmsBlock : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    locale_ = std::make_unique<ProcessLocale>(GetParam());
    // A skip in SetUp also keeps the test body from running; the locale is restored when the
    // fixture is destroyed.
    if (!locale_->ok()) GTEST_SKIP() << GetParam() << " is not installed";
  }
  std::unique_ptr<ProcessLocale> locale_;
};

TEST_P(FracParmsBlock, DefaultsWriteExactly) { EXPECT_EQ(FracParms().BlockText(), kDefaultBlock); }

TEST_P(FracParmsBlock, WrittenThenReadBackEqual) {
  const FracParms written = Changed();
  FracParms read;
  // These three are not part of the block, so reading must leave the reader's own values alone.
  read.axisAz = 12;
  read.axisEl = 34;
  read.combine = 3;
  ASSERT_EQ(ReadText(read, written.BlockText()), 0);
  FracParms expected = written;
  expected.axisAz = 12;
  expected.axisEl = 34;
  expected.combine = 3;
  EXPECT_EQ(read, expected);
  EXPECT_EQ(read.expression, written.expression);
  EXPECT_EQ(read.BlockText(), written.BlockText());
}

TEST_P(FracParmsBlock, GarbageValuesKeepTheDefaults) {
  FracParms p;
  std::vector<std::string> problems;
  const int rc = ReadText(p,
                          "FracParms\nType x\nSeed\nPlasma abc, def\nProcedural 1e400, q, 1e9, ;, 2,\n"
                          "Position ln(-1), 1/, 3\nFunc 17\nScale zz\nFracParmsEnd\n",
                          &problems);
  EXPECT_EQ(rc, 0);
  FracParms expected;
  // The two bad numbers before it are skipped in place, so the 3 still lands in the third
  // position.
  expected.positionZ = 3;
  EXPECT_EQ(p, expected);
  EXPECT_GE(problems.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Locales, FracParmsBlock, ::testing::Values("C", "de_DE.UTF-8"));

TEST(FracParms, ReadsOnlyWhatTheBlockNames) {
  FracParms p;
  ASSERT_EQ(ReadText(p, "Seed 7\r\nFracParmsEnd\r\n"), 0);
  FracParms expected;
  expected.seed = 7;
  EXPECT_EQ(p, expected);
  // Reads on top of the previous result: the later Seed 5 replaces 2*3 = 6, and the unknown
  // keyword is passed over with its value.
  ASSERT_EQ(ReadText(p, "FracParms Seed 2*3 Type 3 Seed 5 Func \"x\" Unknown 4 FracParmsEnd"), 0);
  EXPECT_EQ(p.seed, 5);
  EXPECT_EQ(p.type, 3);
  EXPECT_EQ(p.expression, "x");
}

TEST(FracParms, CutOffBlockKeepsWhatWasRead) {
  FracParms p;
  EXPECT_EQ(ReadText(p, "FracParms\nSeed 9\nRange 1, 2, 3\n"), -1);
  EXPECT_EQ(p.seed, 9);
  EXPECT_EQ(p.sizeZ, 3);
}

TEST(FracParms, OctavesAboveTheBoundAreRefused) {
  FracParms p;
  std::vector<std::string> problems;
  ASSERT_EQ(ReadText(p, "Procedural 1, 2, 1e20, 1, 2, 0\nFracParmsEnd\n", &problems), 0);
  // Refused, not clamped: the count stays at the default 7, while the values around it are still
  // taken.
  EXPECT_EQ(p.octaves, 7.0);
  EXPECT_EQ(p.lacunarity, 2.0);
  EXPECT_EQ(p.spherical, 0);
  ASSERT_EQ(problems.size(), 1u);
}

TEST(FracParms, WritesThroughAFile) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(FracParms().WriteBlock(f), 0);
  std::rewind(f);
  char buffer[1024] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buffer, n), kDefaultBlock);
}

}  // namespace
