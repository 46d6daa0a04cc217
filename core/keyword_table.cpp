/*
 * Ties each keyword spelling to a numeric id and turns an id back into its spelling. Lower-case
 * expression words such as sin and xor share one table with capitalised setting words such as
 * Kernel and SeaLevel. The rows are constant data, so KeywordOf needs no set-up call and changes
 * no state. A closing row with a null keyword ends its scan, and a compile-time check ties the
 * table's length to kKeywordCount.
 */
#include "core/tokenizer.h"

namespace Parser {

// The order matters: lookup takes the first match, and KeywordText prints the first row of an id.
const KeywordEntry Keywords[] = {
    {"abs", 29}, {"acos", 30}, {"and", 75}, {"asin", 31}, {"atan", 32}, {"atan2", 73}, {"above", 201},
    {"below", 202}, {"besselj", 70}, {"bessely", 71}, {"bias", 33}, {"cenr", 176}, {"ceil", 34}, {"cos", 35},
    {"cosh", 36}, {"crater", 190}, {"curval", 171}, {"dist", 72}, {"dx", 66}, {"dy", 67}, {"eq", 82},
    {"exp", 37}, {"facing", 188}, {"fbm", 199}, {"floor", 38}, {"ge", 81}, {"gt", 79}, {"if", 74},
    {"ix", 64}, {"iy", 65}, {"ixsize", 177}, {"iysize", 178}, {"le", 80}, {"lt", 78}, {"ln", 40},
    {"log", 41}, {"max", 42}, {"min", 43}, {"noise", 44}, {"or", 76}, {"p1", 185}, {"p2", 186}, {"p3", 187},
    {"pow", 54}, {"qfrac", 182}, {"rand", 45}, {"rem", 46}, {"ridged", 200}, {"scurve", 47}, {"sin", 48},
    {"sinc", 49}, {"slope", 189}, {"sqr", 51}, {"sqrt", 50}, {"tan", 52}, {"tanh", 53}, {"x", 55}, {"y", 56},
    {"z", 57}, {"r", 58}, {"t", 59}, {"az", 60}, {"el", 61}, {"pi", 62}, {"e", 63}, {"rmax", 181},
    {"xmin", 172}, {"xmax", 174}, {"xrot", 183}, {"xor", 77}, {"xsize", 68}, {"ymin", 173}, {"ymax", 175},
    {"yrot", 184}, {"ysize", 69}, {"zmin", 179}, {"zmax", 180}, {"Kernel", 83}, {"Size", 84}, {"Scale", 85},
    {"Symmetry", 86}, {"Wrap", 87}, {"Data", 88}, {"KernelEnd", 89}, {"Brush", 90}, {"Value", 91},
    {"Bias", 33}, {"Type", 92}, {"Lo", 93}, {"Hi", 94}, {"Mask", 95}, {"MaskExpr", 96}, {"DataExpr", 97},
    {"AutoRotate", 99}, {"AllPoints", 100}, {"FileName", 98}, {"Flow", 101}, {"FadeSteps", 102},
    {"BrushEnd", 103}, {"InvertImage", 198}, {"ColorList", 104}, {"Mode", 105}, {"Gamma", 106}, {"ColorListEnd", 107},
    {"LightParms", 108}, {"BitDepth", 109}, {"Colors", 110}, {"Levels", 111}, {"Ambient", 112},
    {"AltMode", 113}, {"AltColor", 114}, {"SeaColor", 115}, {"SeaLevel", 116}, {"SeaLowest", 117},
    {"SeaFloat", 119}, {"SeaEqual", 118}, {"SeaSatMin", 120}, {"SeaSatMax", 121}, {"SeaOpacity", 122},
    {"LandOpacity", 123}, {"VertExag", 125}, {"Unit", 126}, {"AbsColor", 127}, {"AbsMax", 128},
    {"AbsMin", 129}, {"LatColor", 130}, {"IceNorth", 131}, {"IceSouth", 132}, {"IceColor", 133},
    {"IceOpacity", 134}, {"FbmStrength", 135}, {"FbmParms", 136}, {"BlendLatVal", 137}, {"BlendAltVal", 138},
    {"BlendSlopeVal", 139}, {"BlendFacingVal", 140}, {"BlendTextureVal", 196}, {"BlendFacingNDir", 141},
    {"BlendFacingNVal", 142}, {"BlendFacingSDir", 143}, {"BlendFacingSVal", 144}, {"FacingRelate", 145},
    {"NorthColor", 146}, {"SouthColor", 147}, {"SlopeColor", 148}, {"SlopeAngleLow", 149},
    {"SlopeAngleHigh", 150}, {"LightParmsEnd", 151}, {"FracParms", 152}, {"Seed", 153}, {"Func", 154},
    {"Plasma", 155}, {"Procedural", 156}, {"Position", 157}, {"Range", 158}, {"Bounds", 159},
    {"FracParmsEnd", 160}, {"World", 161}, {"WorldEnd", 162}, {"Name", 163}, {"WorldNum", 164},
    {"Abyss", 165}, {"Peak", 166}, {"LandSize", 167}, {"SeaPercent", 168}, {"ShelfPercent", 169},
    {"Simple", 170}, {"TextureList", 191}, {"TextureListEnd", 192}, {"Texture", 193}, {"TextureEnd", 194},
    {"BlendTexture", 195}, {"End", 197},
    {nullptr, 0},
};

// Walks the rows from the top, so 33 gives bias and never reaches Bias, which carries the same id
// further down. The null test comes before the ids are compared, so an id of 0 does not match the
// closing row's 0. The result points at a string literal: it stays valid for the whole run and
// must not be freed.
const char* KeywordOf(int id) {
  for (const KeywordEntry* row = Keywords; row->keyword != nullptr; ++row) {
    if (row->id == id) return row->keyword;
  }
  // Ids without a row end here, for example 124, the gap between LandOpacity and VertExag, so
  // callers must expect null.
  return nullptr;
}

// The extra one is the closing null row; a keyword added or removed without changing kKeywordCount
// stops the build.
static_assert(sizeof(Keywords) / sizeof(Keywords[0]) == kKeywordCount + 1);

}  // namespace Parser
