#include "platform/c_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Runs each test with the process locale set to one that writes a decimal comma.
class CLocaleUnderGerman : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
      GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale should write a decimal comma";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

}  // namespace

TEST_F(CLocaleUnderGerman, FormatWritesAPoint) {
  EXPECT_EQ(platform::FormatC("%f", 50000.0), "50000.000000");
  EXPECT_EQ(platform::FormatC("%.3f;%g;%e", -1.25, 0.5, 1234.5), "-1.250;0.5;1.234500e+03");
  EXPECT_EQ(platform::FormatC("%'d", 1234567), "1234567");  // no thousands grouping either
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
  EXPECT_EQ(i, -2147483647 - 1);
  EXPECT_FALSE(platform::ParseIntC("2147483648", i));
  EXPECT_FALSE(platform::ParseIntC("1.0", i));
  EXPECT_FALSE(platform::ParseIntC("", i));
  EXPECT_TRUE(platform::ParseInt64C("9000000000", ll));
  EXPECT_EQ(ll, 9000000000LL);
  EXPECT_FALSE(platform::ParseInt64C("99999999999999999999", ll));
}
