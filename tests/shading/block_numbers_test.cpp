// A number in a "LightParms", "ColorList" or "FracParms" block that is not finite (an overflow such
// as 1e1308, or a NaN made of one) could only be written back as "inf" or "nan", which no block reads:
// every block refuses it when read and keeps the value it had, so what is saved reads back as saved.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/tokenizer.h"
#include "generate/frac_parms.h"
#include "shading/color_list.h"
#include "shading/light_parms.h"

namespace {

template <class Block>
Block ReadInto(const std::string& text) {
  Block b;
  Parser::Tokenizer tz;
  tz.OpenText(text);
  b.ReadBlock(tz);
  return b;
}

struct Case {
  const char* name;
  std::function<double(const std::string& value)> read;  // the field after reading a block setting it
  double fresh;                                          // the field's value before the read
};

const Case kCases[] = {
    {"ColorList Gamma",
     [](const std::string& v) { return ReadInto<ColorList>("ColorList\nGamma " + v + "\nColorListEnd\n").Exponent; },
     ColorList().Exponent},
    {"LightParms Ambient",
     [](const std::string& v) { return ReadInto<LightParms>("LightParms\nAmbient " + v + "\nLightParmsEnd\n").Ambient; },
     LightParms().Ambient},
    {"LightParms SlopeAngleHigh (a float)",
     [](const std::string& v) {
       return double(ReadInto<LightParms>("LightParms\nSlopeAngleHigh " + v + "\nLightParmsEnd\n").SlopeAngleHigh);
     },
     double(LightParms().SlopeAngleHigh)},
    {"FracParms H",
     [](const std::string& v) {
       return ReadInto<FracParms>("FracParms\nProcedural " + v + ", 2, 3, 4, 5, 6\nFracParmsEnd\n").H;
     },
     FracParms().H},
};

TEST(BlockNumbers, ANumberThatIsNotFiniteKeepsTheFieldsValue) {
  for (const Case& c : kCases)
    for (const char* value : {"1.00000e1308", "-1e400", "1e999 * 0"}) {
      EXPECT_EQ(c.read(value), c.fresh) << c.name << " " << value;
    }
  // A value beyond a float's range is not finite as a float.
  EXPECT_EQ(kCases[2].read("1e300"), kCases[2].fresh);
}

TEST(BlockNumbers, LargeFiniteValuesWriteAndReadBackAsWritten) {
  ColorList colours;
  colours.Exponent = 1e300;
  const ColorList colourBack = ReadInto<ColorList>(colours.BlockText());
  EXPECT_EQ(colourBack.Exponent, 1e300);
  EXPECT_EQ(colourBack.BlockText(), colours.BlockText());
  LightParms light;
  light.Ambient = -1e200;
  light.SlopeAngleHigh = 3e38f;
  const LightParms lightBack = ReadInto<LightParms>(light.BlockText());
  EXPECT_EQ(lightBack.Ambient, -1e200);
  EXPECT_EQ(lightBack.BlockText(), light.BlockText());
}

}  // namespace
