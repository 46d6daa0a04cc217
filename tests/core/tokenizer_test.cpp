/*
 * Checks the tokenizer mostly by draining it: one helper feeds a single line, the other a whole
 * text, and both copy the current token before asking for the next, until the input ends. Both
 * therefore rely on a token being current before the first NextToken call. The results are
 * compared with tables or literals, while the keyword table, user-defined names and files are
 * checked on a Tokenizer directly.
 */
#include "core/tokenizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Parser::Tokenizer;

struct Token {
  int kind;
  std::string text;
  double number;
};

std::vector<Token> TokensOfLine(const std::string& line) {
  Tokenizer t;
  std::vector<Token> out;
  t.SetLine(line);
  t.SkipToContent();
  // The limit of 100 tokens keeps a tokenizer that never reaches its end from hanging the run; the
  // size checks then fail instead.
  while (t.GetKind() != Parser::kEndOfInput && out.size() < 100) {
    out.push_back({t.GetKind(), t.GetText(), t.GetNumber()});
    t.NextToken();
  }
  return out;
}

std::vector<Token> TokensOfText(const std::string& text, int* lines = nullptr) {
  Tokenizer t;
  std::vector<Token> out;
  t.OpenText(text);
  while (t.GetKind() != Parser::kEndOfInput && out.size() < 100) {
    out.push_back({t.GetKind(), t.GetText(), t.GetNumber()});
    t.NextToken();
  }
  if (lines != nullptr) *lines = t.GetLine();
  return out;
}

struct LineCase {
  const char* line;
  std::vector<Token> tokens;
};

class TokenizerLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TokenizerLine, GivesTokens) {
  const LineCase& c = GetParam();
  const std::vector<Token> got = TokensOfLine(c.line);
  ASSERT_EQ(got.size(), c.tokens.size()) << c.line;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, c.tokens[i].kind) << c.line << " token " << i;
    EXPECT_EQ(got[i].text, c.tokens[i].text) << c.line << " token " << i;
    EXPECT_DOUBLE_EQ(got[i].number, c.tokens[i].number) << c.line << " token " << i;
  }
}

// A number takes an e and a minus but not a plus: 1e+3 gives 1, + and 3, while 2e-x keeps 2e- as
// text with the value 2. Degrees add up, 12 + 30/60 + 36/3600 = 12.51, but in 45d 30 no minute
// mark follows and the value is 30. A doubled quote inside a string stands for one quote. The
// words x, y and z have kinds of their own, unlike a, b and c.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenizerLine,
    ::testing::Values(
        LineCase{"Kernel KERNEL kErNeL", {{83, "Kernel", 0}, {83, "KERNEL", 0}, {83, "kErNeL", 0}}},
        LineCase{"bias Bias", {{33, "bias", 0}, {33, "Bias", 0}}},
        LineCase{"1.5e3", {{4, "1.5e3", 1500}}},
        LineCase{"1e+3", {{4, "1e", 1}, {23, "+", 0}, {4, "3", 3}}},
        LineCase{"2e-x", {{4, "2e-", 2}, {55, "x", 0}}},
        LineCase{".5 .", {{4, ".5", 0.5}, {18, ".", 0}}},
        LineCase{"45d 30'", {{4, "45d 30'", 45.5}}},
        LineCase{"10S", {{4, "10S", 10.0 / 3600}}},
        LineCase{"12d30'36\"", {{4, "12d30'36\"", 12.51}}},
        LineCase{"45d 30", {{4, "45d 30", 30}}},
        LineCase{"2 ^ 3 ** exp", {{4, "2", 2}, {37, "^", 0}, {4, "3", 3}, {37, "**", 0}, {37, "exp", 0}}},
        LineCase{"'single' \"double\"", {{6, "single", 0}, {6, "double", 0}}},
        LineCase{"\"it's\" 'say \"hi\"'", {{6, "it's", 0}, {6, "say \"hi\"", 0}}},
        LineCase{"\"a\"\"b\" ''", {{6, "a\"b", 0}, {6, "", 0}}},
        LineCase{"\"unterminated /* x", {{6, "unterminated /* x", 0}}},
        LineCase{"foo_1 // rest is comment", {{3, "foo_1", 0}}},
        LineCase{"@ : , { } [ ] ( ) % ? + - * / # ",
                 {{7, "@", 0}, {9, ":", 0}, {10, ",", 0}, {14, "{", 0}, {20, "}", 0}, {16, "[", 0},
                  {22, "]", 0}, {15, "(", 0}, {21, ")", 0}, {17, "%", 0}, {19, "?", 0}, {23, "+", 0},
                  {26, "-", 0}, {25, "*", 0}, {24, "/", 0}, {2, "#", 0}}},
        LineCase{"a /* in line */ b (* pascal *) c", {{3, "a", 0}, {3, "b", 0}, {3, "c", 0}}},
        LineCase{"x\ty\rz", {{55, "x", 0}, {56, "y", 0}, {57, "z", 0}}}));

TEST(Tokenizer, KeywordTableHasItsRows) {
  int rows = 0;
  while (Parser::Keywords[rows].keyword != nullptr) ++rows;
  EXPECT_EQ(rows, Parser::kKeywordCount);
  Tokenizer t;
  // Kind 37 has three spellings in the table above, ^, ** and exp, and reads back as exp. A kind
  // without a name, such as 39 or the still undefined 2048, gives an empty string.
  EXPECT_EQ(t.KeywordText(33), "bias");
  EXPECT_EQ(t.KeywordText(37), "exp");
  EXPECT_EQ(t.KeywordText(152), "FracParms");
  EXPECT_EQ(t.KeywordText(28), "-");
  EXPECT_EQ(t.KeywordText(21), ")");
  EXPECT_EQ(t.KeywordText(39), "");
  EXPECT_EQ(t.KeywordText(2048), "");
}

TEST(Tokenizer, SkipsMultiLineComments) {
  int lines = 0;
  auto got = TokensOfText("/* one\n two */ Kernel\n(* three\n four *) Size\n// line\nWrap", &lines);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, Parser::Kw::Kernel);
  EXPECT_EQ(got[1].kind, Parser::Kw::Size);
  EXPECT_EQ(got[2].kind, Parser::Kw::Wrap);
  EXPECT_EQ(lines, 6);
}

TEST(Tokenizer, QuotesInsideCommentsDoNotHideItsEnd) {
  // A scanner that honoured the apostrophe or the open double quote here would run past the
  // closing mark and lose Kernel.
  auto got = TokensOfText("/* don't \"stop */ Kernel\n");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, Parser::Kw::Kernel);
}

TEST(Tokenizer, UnclosedCommentEndsInput) {
  auto got = TokensOfText("Kernel /* never\nclosed\n");
  ASSERT_EQ(got.size(), 1u);
}

TEST(Tokenizer, CrLfAndLfGiveTheSameTokens) {
  int lf_lines = 0, crlf_lines = 0;
  auto lf = TokensOfText("Kernel\nSize 3\n\"name\"\n", &lf_lines);
  auto crlf = TokensOfText("Kernel\r\nSize 3\r\n\"name\"\r\n", &crlf_lines);
  ASSERT_EQ(lf.size(), crlf.size());
  for (size_t i = 0; i < lf.size(); ++i) {
    EXPECT_EQ(lf[i].kind, crlf[i].kind);
    EXPECT_EQ(lf[i].text, crlf[i].text);
  }
  EXPECT_EQ(lf_lines, crlf_lines);
  EXPECT_EQ(crlf[3].text, "name");
}

TEST(Tokenizer, LongLineIsReadInPieces) {
  int lines = 0;
  const std::string line(5000, 'a');
  // 4094 + 906 = 5000: the rest of an overlong line comes back as a second token, not as part of
  // the first.
  auto got = TokensOfText(line + "\n", &lines);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text.size(), 4094u);
  EXPECT_EQ(got[1].text.size(), 906u);
  EXPECT_EQ(lines, 2);
}

TEST(Tokenizer, TokensLongerThan2047CharactersAreKeptWhole) {
  const std::string body(3000, 'q');
  auto str = TokensOfLine("\"" + body + "\" 7");
  ASSERT_EQ(str.size(), 2u);
  EXPECT_EQ(str[0].kind, Parser::kString);
  EXPECT_EQ(str[0].text, body);
  EXPECT_EQ(str[1].number, 7);

  // A 1 with 2999 zeros lies far beyond the largest double, about 1.8e308, so the value is
  // infinite while the text keeps all 3000 digits.
  const std::string digits = "1" + std::string(2999, '0');
  auto num = TokensOfLine(digits);
  ASSERT_EQ(num.size(), 1u);
  EXPECT_EQ(num[0].text.size(), 3000u);
  EXPECT_EQ(num[0].number, HUGE_VAL);

  // Given through SetLine, the characters after the first 4094 are lost, not read as a second
  // token as they are in a text.
  auto ident = TokensOfLine(std::string(4094, 'z') + "TAIL");
  ASSERT_EQ(ident.size(), 1u);
  EXPECT_EQ(ident[0].text.size(), 4094u);
}

TEST(Tokenizer, UserNames) {
  Tokenizer t;
  EXPECT_EQ(t.DefineName(2047), -1);
  EXPECT_EQ(t.DefineName(0), -1);
  EXPECT_EQ(t.DefineName(65536), -2);
  EXPECT_EQ(t.ClearName(2048), -3);
  // DefineName takes only a number; the next word read, here TILE, becomes the name for it and is
  // returned with that kind. It reads back in lower case, and clearing it turns the word into a
  // plain identifier again.
  ASSERT_EQ(t.DefineName(2048), 0);
  EXPECT_EQ(t.SetLine("TILE other Kernel"), 2048);
  EXPECT_EQ(t.NextToken(), Parser::kIdentifier);
  EXPECT_EQ(t.NextToken(), Parser::Kw::Kernel);
  EXPECT_EQ(t.KeywordText(2048), "tile");
  EXPECT_EQ(t.ClearName(2047), -1);
  EXPECT_EQ(t.ClearName(70000), -2);
  EXPECT_EQ(t.ClearName(2048), 0);
  EXPECT_EQ(t.SetLine("tile"), Parser::kIdentifier);
}

TEST(Tokenizer, OpenMissingFile) {
  Tokenizer t;
  EXPECT_EQ(t.Open("/nonexistent/dir/file.krn"), -2);
  EXPECT_EQ(t.GetKind(), Parser::kEndOfInput);
  EXPECT_EQ(t.ReadLine(), nullptr);
}

TEST(Tokenizer, ReadsFile) {
  const std::string path = ::testing::TempDir() + "tokenizer_test.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("// header\r\nColorList 3\r\n", f);
  std::fclose(f);
  Tokenizer t;
  ASSERT_EQ(t.Open(path), 0);
  EXPECT_EQ(t.GetKind(), Parser::Kw::ColorList);
  EXPECT_EQ(t.GetLine(), 2);
  EXPECT_EQ(t.NextToken(), Parser::kNumber);
  EXPECT_EQ(t.GetNumber(), 3);
  EXPECT_EQ(t.NextToken(), Parser::kEndOfInput);
  std::remove(path.c_str());
}

}  // namespace
