/*
 * Number formatting and parsing are checked for independence from the process locale, and for
 * agreement with printf. The fixture switches the whole process to a locale with a decimal comma,
 * and its tests then expect a point both ways. The plain CLocale tests rely on the "C" locale
 * being in force, because they take their expected text from snprintf, which follows the locale.
 */
#include "platform/c_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <cstdio>
#include <string>

namespace {

// Runs each test with the process locale set to one that writes a decimal comma.
class CLocaleUnderGerman : public ::testing::Test {
 protected:
  void SetUp() override {
    // Systems spell the encoding suffix differently; the second name is tried only if the first is
    // refused.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
      GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale should write a decimal comma";
  }
  // The locale belongs to the process, so leaving it set would put commas into the snprintf
  // results that later tests compare with.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

}  // namespace

TEST_F(CLocaleUnderGerman, FormatWritesAPoint) {
  EXPECT_EQ(platform::FormatC("%f", 50000.0), "50000.000000");
  EXPECT_EQ(platform::FormatC("%.3f;%g;%e", -1.25, 0.5, 1234.5), "-1.250;0.5;1.234500e+03");
  // The apostrophe flag asks printf for the locale's digit grouping, which the "C" locale does not
  // have.
  EXPECT_EQ(platform::FormatC("%'d", 1234567), "1234567");  // no thousands grouping either
  // A width of 300 checks output far longer than a typical small buffer: 297 zeros, then "2.5"
  // from index 297.
  std::string longText = platform::FormatC("%0300.1f", 2.5);
  EXPECT_EQ(longText.size(), 300u);
  EXPECT_EQ(longText.substr(297), "2.5");
}

TEST_F(CLocaleUnderGerman, ParseReadsAPoint) {
  char* end = nullptr;
  const char* text = "3.75 rest";
  EXPECT_EQ(platform::StrToDoubleC(text, &end), 3.75);
  EXPECT_EQ(end, text + 4);
  EXPECT_EQ(platform::StrToFloatC("0.5"), 0.5f);
  double d = 0;
  EXPECT_TRUE(platform::ParseDoubleC(" -2.5e2 ", d));
  EXPECT_EQ(d, -250.0);
  EXPECT_FALSE(platform::ParseDoubleC("2,5", d)) << "a decimal comma is no number in a file";
  EXPECT_FALSE(platform::ParseDoubleC("", d));
  EXPECT_FALSE(platform::ParseDoubleC("1.5x", d));
}

TEST(CLocale, IntegerParsing) {
  int i = 0;
  long long ll = 0;
  EXPECT_TRUE(platform::ParseIntC(" 42\n", i));
  EXPECT_EQ(i, 42);
  EXPECT_TRUE(platform::ParseIntC("-2147483648", i));
  // Written as a subtraction because 2147483648 does not fit an int literal before the minus is
  // applied.
  EXPECT_EQ(i, -2147483647 - 1);
  EXPECT_FALSE(platform::ParseIntC("2147483648", i));
  EXPECT_FALSE(platform::ParseIntC("1.0", i));
  EXPECT_FALSE(platform::ParseIntC("", i));
  EXPECT_TRUE(platform::ParseInt64C("9000000000", ll));
  EXPECT_EQ(ll, 9000000000LL);
  EXPECT_FALSE(platform::ParseInt64C("99999999999999999999", ll));
}

TEST_F(CLocaleUnderGerman, FixedFormatWritesAPoint) {
  char out[platform::kMaxFixedChars];
  EXPECT_EQ(std::string(out, platform::FormatFixedC(out, -1.25, 3)), "-1.250");
}

// The fixed format gives printf's digits exactly: ties, signs, tiny and huge values, every
// precision, and many random doubles and floats.
TEST(CLocale, FixedFormatIsPrintfs) {
  auto expectSame = [](double v, int decimals) {
    char out[platform::kMaxFixedChars];
    const std::string got(out, platform::FormatFixedC(out, v, decimals));
    // The longest finite case is a sign, 309 integer digits, the point and 17 decimals: 328
    // characters, well inside 512.
    char want[512];
    std::snprintf(want, sizeof want, "%.*f", decimals, v);
    ASSERT_EQ(got, want) << "value " << std::hexfloat << v << " decimals " << decimals;
  };
  const double special[] = {0.0, -0.0, 0.5, 1.5, 2.5, -0.5, 0.125, 0.375, 1e-7, -1e-7, 5e-7, 4.9e-324,
                            2.2250738585072014e-308, 0.1, 1.0 / 3.0, 123456789.0, 9007199254740993.0,
                            1e21, 1.2e22, -3.4028234663852886e38, 1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double v : special)
    for (int d = 0; d <= 17; ++d) expectSame(v, d);
  std::mt19937_64 random(7);
  for (int n = 0; n < 200000; ++n) {
    const uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // Even rounds keep the raw bit pattern, so they reach extreme exponents and NaNs. Odd rounds
    // turn the top 53 bits into a fraction in [0, 1) and scale it by 2^-40 to 2^39.
    if (n % 2) v = std::ldexp(double(int64_t(bits >> 11)) * 0x1p-53, int(bits % 80) - 40);  // everyday sizes
    float f = float(v);
    if (!std::isfinite(f)) f = 0.25f;
    expectSame(v, int(bits % 18));
    expectSame(double(f), int((bits >> 8) % 18));
  }
}

TEST(CLocale, IntegerFormatIsPrintfs) {
  std::mt19937_64 random(11);
  std::vector<long long> values = {0, 1, -1, 9, 10, 99, 100, 101, 999999, 1000000, std::numeric_limits<long long>::max(),
                                   std::numeric_limits<long long>::min()};
  // Shifting by 0 to 63 bits spreads the values over short and long digit counts, which unshifted
  // 64-bit draws would hardly do.
  for (int n = 0; n < 10000; ++n) values.push_back(static_cast<long long>(random() >> (random() % 64)) * (n % 2 ? -1 : 1));
  for (long long v : values) {
    char out[24], want[24];
    std::snprintf(want, sizeof want, "%lld", v);
    ASSERT_EQ(std::string(out, platform::FormatIntC(out, v)), want);
  }
}
