/*
 * Gives a record of surface-generation parameters its defaults, writes it as a keyword block and
 * reads such a block back. BlockText and ReadBlock are two halves of one format, with the same
 * keyword ids and value order in both, so a change to one needs the matching change in the other.
 * ReadBlock walks the tokens and passes numbers to a BlockReader, which stores a good value or
 * reports a bad one. Values go straight into the record, so a keyword absent from the block leaves
 * its fields as they were.
 */
#include "generate/frac_parms.h"

#include <cmath>

#include "core/tokenizer.h"
#include "generate/expression.h"
#include "generate/frac_noise.h"
#include "platform/c_locale.h"

namespace {

std::string Keyword(int id) { return Parser::KeywordOf(id); }

// Lives only for one ReadBlock call: it borrows the tokenizer and the problem list, and a null
// list means that bad values are dropped without a report.
class BlockReader {
 public:
  BlockReader(Parser::Tokenizer& t, std::vector<std::string>* problems) : t_(t), problems_(problems) {}

  void Number(double& field, const char* what) {
    // Read into a local first, so that a failed parse or an infinite or NaN result never reaches
    // the field.
    double v = 0.0;
    if (Parser::TryReadNumber(t_, v) && std::isfinite(v)) field = v;
    else Problem(what);
    // The comma is optional and is passed over after a bad value too, so that the next call can
    // start on the next value.
    if (t_.GetKind() == Parser::kComma) t_.NextToken();
  }

  void Integer(int& field, const char* what) {
    int v = 0;
    if (Parser::TryReadInteger(t_, v)) field = v;
    else Problem(what);
    if (t_.GetKind() == Parser::kComma) t_.NextToken();
  }

  void Problem(const std::string& what) {
    if (problems_ != nullptr) {
      problems_->push_back("FracParms line " + std::to_string(t_.GetLine()) + ": bad value for " + what +
                           ", kept the previous one");
    }
  }

 private:
  Parser::Tokenizer& t_;
  std::vector<std::string>* problems_;
};

}  // namespace

FracParms::FracParms() { SetDefaults(); }

// The numeric fields have no initialisers in the class, so a new one must be set here or it starts
// indeterminate.
void FracParms::SetDefaults() {
  type = kFracRidgedMultifractal;
  seed = 12345;
  expression = "sinc(r)";
  rf = 125.0;
  irf = 4.0;
  H = 1.0;
  lacunarity = 1.9;
  octaves = 7.0;
  offset = 1.0;
  gain = 2.0;
  spherical = 1;
  positionX = positionY = positionZ = -10.0;
  sizeX = sizeY = sizeZ = 2.0;
  top = 90.0;
  left = -180.0;
  right = 180.0;
  bottom = -90.0;
  axisAz = 0.0;
  axisEl = 90.0;
  scale = SurfaceScaleParms();
  combine = 0;
}

void FracParms::Assign(const FracParms& other) {
  if (this != &other) *this = other;
}

std::string FracParms::BlockText() const {
  using platform::FormatC;
  using namespace Parser;
  std::string s;
  s += Keyword(Kw::FracParms) + "\n";
  s += FormatC("%s %d\n", Keyword(Kw::Type).c_str(), type);
  s += FormatC("%s %d\n", Keyword(Kw::Seed).c_str(), seed);
  s += Keyword(Kw::Func) + " " + QuotedString(expression) + "\n";
  // Five decimals are kept, so a value such as 0.123456 is stored as 0.12346 and does not read
  // back exactly.
  s += FormatC("%s %0.5f, %0.5f\n", Keyword(Kw::Plasma).c_str(), rf, irf);
  s += FormatC("%s %0.5f, %0.5f, %0.5f, %0.5f, %0.5f, %d\n", Keyword(Kw::Procedural).c_str(), H, lacunarity,
               octaves, offset, gain, spherical);
  s += FormatC("%s %0.5f, %0.5f, %0.5f\n", Keyword(Kw::Position).c_str(), positionX, positionY, positionZ);
  s += FormatC("%s %0.5f, %0.5f, %0.5f\n", Keyword(Kw::Range).c_str(), sizeX, sizeY, sizeZ);
  s += FormatC("%s %0.5f, %0.5f, %0.5f, %0.5f\n", Keyword(Kw::Bounds).c_str(), top, left, right, bottom);
  s += FormatC("%s %d,%0.5f, %0.5f, %0.5f\n", Keyword(Kw::Scale).c_str(), scale.type, scale.high, scale.low,
               scale.breakValue);
  s += Keyword(Kw::FracParmsEnd) + "\n";
  return s;
}

int FracParms::WriteBlock(std::FILE* file) const {
  return Parser::WriteBlockText(file, BlockText());
}

int FracParms::ReadBlock(Parser::Tokenizer& t, std::vector<std::string>* problems) {
  using namespace Parser;
  BlockReader r(t, problems);
  if (t.GetKind() == Kw::FracParms) t.NextToken();
  // Every case either returns or moves on by at least one token, so the loop ends. The keywords
  // may come in any order, and a repeated one overwrites the earlier values.
  while (true) {
    switch (t.GetKind()) {
      case kEndOfInput:
        return -1;
      case Kw::Type:
        t.NextToken();
        r.Integer(type, "Type");
        break;
      case Kw::Seed:
        t.NextToken();
        r.Integer(seed, "Seed");
        break;
      case Kw::Func:
        t.NextToken();
        if (t.GetKind() == kString) {
          expression = t.GetText();
          t.NextToken();
        }
        break;
      case Kw::Plasma:
        t.NextToken();
        r.Number(rf, "Plasma");
        r.Number(irf, "Plasma");
        break;
      case Kw::Procedural: {
        t.NextToken();
        r.Number(H, "Procedural");
        r.Number(lacunarity, "Procedural");
        // Octaves go through a local because finite values can still be out of range: with 7
        // stored, 31 is reported and 7 stays. If the number itself is bad, o still holds the old
        // count and is simply stored again.
        double o = octaves;
        r.Number(o, "Procedural");
        if (o > FracNoise::kMaxOctaves) r.Problem("Procedural (octaves above 30)");
        else octaves = o;
        r.Number(offset, "Procedural");
        r.Number(gain, "Procedural");
        r.Integer(spherical, "Procedural");
        break;
      }
      case Kw::Position:
        t.NextToken();
        r.Number(positionX, "Position");
        r.Number(positionY, "Position");
        r.Number(positionZ, "Position");
        break;
      case Kw::Range:
        t.NextToken();
        r.Number(sizeX, "Range");
        r.Number(sizeY, "Range");
        r.Number(sizeZ, "Range");
        break;
      case Kw::Bounds:
        t.NextToken();
        r.Number(top, "Bounds");
        r.Number(left, "Bounds");
        r.Number(right, "Bounds");
        r.Number(bottom, "Bounds");
        break;
      case Kw::Scale:
        t.NextToken();
        r.Integer(scale.type, "Scale");
        r.Number(scale.high, "Scale");
        r.Number(scale.low, "Scale");
        r.Number(scale.breakValue, "Scale");
        break;
      case Kw::FracParmsEnd:
        t.NextToken();
        return 0;
      // An unknown token is skipped alone, so the values after an unknown keyword are passed over
      // one by one in the same way.
      default:
        t.NextToken();
        break;
    }
  }
}
