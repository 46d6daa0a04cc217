// Parser::Tokenizer: the one lexer of every keyword text file and of expressions.
//
// Text is read a line at a time (at most 4094 characters per piece; a longer physical line is read in
// several pieces, each counted as a line). Tokens are keywords, matched without regard to case against
// the shared table and reported by numeric id; numbers, with optional degree, minute and second marks;
// quoted strings; punctuation; comments and line ends. Readers compare token kinds with keyword ids and
// writers print the keyword of an id from the same table, so the table is the vocabulary of all files.
//
// Numbers are always read in the C locale ('.' is the decimal point), whatever the process locale.
// Lines may end in LF or CR LF: control characters become blanks before a line is scanned.
// Inside a quoted string, the quote character written twice stands for one quote character, so that
// any text can be written as a string and read back.
// A token's text is never cut: it holds the whole token, which is at most one line piece long.
//
// A lexer owns the file it opened and closes it when destroyed; it is used by one thread.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Parser {

// Token kinds. Keyword ids (29..202) and user names (2048 and above) share the same number space.
enum TokenKind : int {
  kEndOfInput = 0,
  kEndOfLine = 1,
  kOtherChar = 2,   // any other single character; the text holds it
  kIdentifier = 3,  // neither a keyword nor a user name
  kNumber = 4,
  kMalformedNumber = 5,
  kString = 6,  // the text holds the characters between the quotes
  kAt = 7,
  kColon = 9,
  kComma = 10,
  kEndComment = 11,    // "*/" or "*)"
  kBeginComment = 12,  // "/*" or "(*"
  kLineComment = 13,   // "//"
  kLeftBrace = 14,
  kLeftParen = 15,
  kLeftBracket = 16,
  kPercent = 17,
  kDot = 18,  // a "." not followed by a digit
  kQuestion = 19,
  kRightBrace = 20,
  kRightParen = 21,
  kRightBracket = 22,
  kPlus = 23,
  kSlash = 24,
  kStar = 25,
  kMinus = 26,
  // "^" and "**". The keyword "exp" carries the same number: tell them apart by the token text.
  kPower = 37,
  kFirstUserName = 2048,
  kLastUserName = 65535,
};

// Keyword ids of the shared table. Parser::Kw::Bias is both "bias" and "Bias".
namespace Kw {
enum KeywordId : int {
  Abs = 29,
  Acos = 30,
  And = 75,
  Asin = 31,
  Atan = 32,
  Atan2 = 73,
  Above = 201,
  Below = 202,
  Besselj = 70,
  Bessely = 71,
  Bias = 33,
  Cenr = 176,
  Ceil = 34,
  Cos = 35,
  Cosh = 36,
  Crater = 190,
  Curval = 171,
  Dist = 72,
  Dx = 66,
  Dy = 67,
  Eq = 82,
  Exp = 37,
  Facing = 188,
  Fbm = 199,
  Floor = 38,
  Ge = 81,
  Gt = 79,
  If = 74,
  Ix = 64,
  Iy = 65,
  Ixsize = 177,
  Iysize = 178,
  Le = 80,
  Lt = 78,
  Ln = 40,
  Log = 41,
  Max = 42,
  Min = 43,
  Noise = 44,
  Or = 76,
  P1 = 185,
  P2 = 186,
  P3 = 187,
  Pow = 54,
  Qfrac = 182,
  Rand = 45,
  Rem = 46,
  Ridged = 200,
  Scurve = 47,
  Sin = 48,
  Sinc = 49,
  Slope = 189,
  Sqr = 51,
  Sqrt = 50,
  Tan = 52,
  Tanh = 53,
  X = 55,
  Y = 56,
  Z = 57,
  R = 58,
  T = 59,
  Az = 60,
  El = 61,
  Pi = 62,
  E = 63,
  Rmax = 181,
  Xmin = 172,
  Xmax = 174,
  Xrot = 183,
  Xor = 77,
  Xsize = 68,
  Ymin = 173,
  Ymax = 175,
  Yrot = 184,
  Ysize = 69,
  Zmin = 179,
  Zmax = 180,
  Kernel = 83,
  Size = 84,
  Scale = 85,
  Symmetry = 86,
  Wrap = 87,
  Data = 88,
  KernelEnd = 89,
  Brush = 90,
  Value = 91,
  Type = 92,
  Lo = 93,
  Hi = 94,
  Mask = 95,
  MaskExpr = 96,
  DataExpr = 97,
  AutoRotate = 99,
  AllPoints = 100,
  FileName = 98,
  Flow = 101,
  FadeSteps = 102,
  BrushEnd = 103,
  InvertImage = 198,
  ColorList = 104,
  Mode = 105,
  Gamma = 106,
  ColorListEnd = 107,
  LightParms = 108,
  BitDepth = 109,
  Colors = 110,
  Levels = 111,
  Ambient = 112,
  AltMode = 113,
  AltColor = 114,
  SeaColor = 115,
  SeaLevel = 116,
  SeaLowest = 117,
  SeaFloat = 119,
  SeaEqual = 118,
  SeaSatMin = 120,
  SeaSatMax = 121,
  SeaOpacity = 122,
  LandOpacity = 123,
  VertExag = 125,
  Unit = 126,
  AbsColor = 127,
  AbsMax = 128,
  AbsMin = 129,
  LatColor = 130,
  IceNorth = 131,
  IceSouth = 132,
  IceColor = 133,
  IceOpacity = 134,
  FbmStrength = 135,
  FbmParms = 136,
  BlendLatVal = 137,
  BlendAltVal = 138,
  BlendSlopeVal = 139,
  BlendFacingVal = 140,
  BlendTextureVal = 196,
  BlendFacingNDir = 141,
  BlendFacingNVal = 142,
  BlendFacingSDir = 143,
  BlendFacingSVal = 144,
  FacingRelate = 145,
  NorthColor = 146,
  SouthColor = 147,
  SlopeColor = 148,
  SlopeAngleLow = 149,
  SlopeAngleHigh = 150,
  LightParmsEnd = 151,
  FracParms = 152,
  Seed = 153,
  Func = 154,
  Plasma = 155,
  Procedural = 156,
  Position = 157,
  Range = 158,
  Bounds = 159,
  FracParmsEnd = 160,
  World = 161,
  WorldEnd = 162,
  Name = 163,
  WorldNum = 164,
  Abyss = 165,
  Peak = 166,
  LandSize = 167,
  SeaPercent = 168,
  ShelfPercent = 169,
  Simple = 170,
  TextureList = 191,
  TextureListEnd = 192,
  Texture = 193,
  TextureEnd = 194,
  BlendTexture = 195,
  End = 197,
};
}  // namespace Kw

struct KeywordEntry {
  const char* keyword;  // null in the row that ends the table
  int id;
};

// The shared keyword table: 173 rows and a final row with a null keyword. Lookup takes the first row
// that matches without regard to case; the keyword printed for an id is that of the first row with it.
extern const KeywordEntry Keywords[];
constexpr int kKeywordCount = 173;

// The keyword of the first row with `id`, or null when no row has it.
const char* KeywordOf(int id);

// `text` as a quoted string the lexer reads back as `text`: the quote character written twice,
// control characters (which would break the line) as blanks.
std::string QuotedString(const std::string& text);

// The one writer of a keyword block (a kernel, brush, colour list, FracParms, texture entry, the
// lighting): the block's text to an open file. 0, or -1 without a file or when the file takes
// less than the whole text.
int WriteBlockText(std::FILE* file, const std::string& text);

// Longest line piece handed to SetLine or read by ReadLine.
constexpr int kMaxLineLength = 4094;

class Tokenizer {
 public:
  Tokenizer();
  virtual ~Tokenizer();
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // Clears the line and the token, closes nothing (see Close), drops the user names.
  int Reset();
  // Opens a text file; the first token is current on success. 0, or -2 when it cannot be opened.
  int Open(const std::string& path);
  // Reads from a text held in memory as if it were a file (lines, line count, end of input).
  int OpenText(std::string text);
  int Close();

  // Makes `text` the current line (at most kMaxLineLength characters) and scans its first token.
  int SetLine(const std::string& text);
  // Reads the next line piece, scans and skips to content. Null at the end of the input (kind 0).
  const char* ReadLine();
  int ScanToken();
  void SkipToContent();
  // The usual step of a reader: the next token that is not a line end or a comment.
  int NextToken();

  int GetKind() const { return kind_; }
  const std::string& GetText() const { return text_; }
  double GetNumber() const { return number_; }
  int GetLine() const { return line_count_; }

  // The keyword of a keyword id, the punctuation of a token kind, the user name of an id from 2048,
  // or an empty text.
  std::string KeywordText(int id) const;

  // Sets the user name of `id` (2048..65535) to "tile". 0; -1 below 2048; -2 above 65535.
  int DefineName(int id);
  // Empties a user name. 0; -1 below 2048; -2 above 65535; -3 when no such name was defined.
  int ClearName(int id);
  int ClearNames();

 private:
  bool FetchLine(std::string& piece);
  void SetLineText(const char* text, size_t length);
  // Takes the next line of input as the current one; at the end of input, false and the token
  // becomes the end of input.
  bool NextLine();
  int LookupIdentifier(const std::string& word) const;
  int ScanNumber();
  double ScanNumberPart(int& flags);
  void SkipBlockComment();

  std::vector<std::string> user_names_;
  std::string text_;
  int kind_ = kEndOfInput;
  double number_ = 0.0;
  std::FILE* file_ = nullptr;
  bool have_memory_text_ = false;
  std::string memory_text_;
  size_t memory_pos_ = 0;
  int line_count_ = 0;
  std::string line_;  // the current line, control characters replaced by blanks
  size_t cursor_ = 0;
};

}  // namespace Parser
