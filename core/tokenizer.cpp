/*
 * Turns text into tokens one line piece at a time, from an open file, from text in memory or from
 * a single line set by the caller. FetchLine takes a piece from the source, SetLineText stores it
 * in line_, and ScanToken reads one token at cursor_ into kind_, text_ and number_, which stay
 * current until the next scan. SkipToContent sits above these and pulls in further lines past line
 * ends and comments. A reader opens a source, looks at the token already current, then steps with
 * NextToken until the kind is kEndOfInput.
 */
#include "core/tokenizer.h"

#include <cstring>

#include "platform/c_locale.h"
#include "platform/read_guard.h"

namespace Parser {
namespace {

// Indexed by the flags of a number scan: 8 digits before the point, 4 a point, 2 digits after it,
// 1 exponent digits.
constexpr int kNumberClass[16] = {0, 0, 0, 0, 5, 5, 4, 4, 4, 4, 0, 0, 4, 4, 4, 4};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes above 127 are no letters here, so a UTF-8 letter outside a string comes out as one
// kOtherChar token per byte.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' '; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Locale-independent comparison: the identifiers are ASCII.
bool EqualsNoCase(const char* a, const std::string& b) {
  size_t n = 0;
  for (; a[n] != '\0'; ++n) {
    // The length test comes first so that b is not read past its end when the keyword is the
    // longer one.
    if (n >= b.size() || LowerAscii(a[n]) != LowerAscii(b[n])) return false;
  }
  // Reaching the end of a is not enough: "max" against "maximum" agrees on three characters, but 3
  // is not 7, so a prefix is no match.
  return n == b.size();
}

const char* PunctuationText(int id) {
  switch (id) {
    case kAt: return "@";
    case kColon: return ":";
    case kComma: return ",";
    case kEndComment: return "*/";
    case kBeginComment: return "/*";
    case kLineComment: return "//";
    case kLeftBrace: return "{";
    case kLeftParen: return "(";
    case kLeftBracket: return "[";
    case kQuestion: return "?";
    case kRightBrace: return "}";
    case kRightParen: return ")";
    case kRightBracket: return "]";
    case kPlus: return "+";
    case kSlash: return "/";
    case kStar: return "*";
    case kMinus:
    case 28: return "-";
    case kPower: return "^";
    default: return "";
  }
}

}  // namespace

Tokenizer::Tokenizer() { Reset(); }

Tokenizer::~Tokenizer() {
  if (file_ != nullptr) std::fclose(file_);
}

// Besides clearing the line, this closes the file and forgets the user names, which makes Close
// the same operation.
int Tokenizer::Reset() {
  line_.clear();
  text_.clear();
  cursor_ = 0;
  kind_ = kEndOfInput;
  number_ = 0.0;
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  have_memory_text_ = false;
  memory_text_.clear();
  memory_pos_ = 0;
  line_count_ = 0;
  user_names_.clear();
  return 0;
}

int Tokenizer::Open(const std::string& path) {
  // Close also drops the user names: names defined before a first Open survive it, while those
  // defined during an earlier input must be defined again.
  if (file_ != nullptr || have_memory_text_) Close();
  std::FILE* f = platform::OpenStreamForReading(path, "r");
  if (f == nullptr) {
    kind_ = kEndOfInput;
    return -2;
  }
  file_ = f;
  line_count_ = 0;
  // The result is not looked at: an empty file still opens with 0, and the current token is then
  // kEndOfInput.
  ReadLine();
  return 0;
}

int Tokenizer::OpenText(std::string text) {
  if (file_ != nullptr || have_memory_text_) Close();
  have_memory_text_ = true;
  memory_text_ = std::move(text);
  memory_pos_ = 0;
  line_count_ = 0;
  ReadLine();
  return 0;
}

int Tokenizer::Close() {
  return Reset();
}

bool Tokenizer::FetchLine(std::string& piece) {
  piece.clear();
  if (file_ != nullptr) {
    // The extra byte is for the NUL that fgets adds. The rest of a longer line comes with the next
    // call.
    char buffer[kMaxLineLength + 1];
    if (std::fgets(buffer, sizeof buffer, file_) == nullptr) return false;
    piece.assign(buffer, std::strlen(buffer));
    return true;
  }
  if (have_memory_text_) {
    if (memory_pos_ >= memory_text_.size()) return false;
    size_t end = memory_text_.find('\n', memory_pos_);
    // The newline belongs to the piece, as with fgets, so the next search starts after it. A text
    // of 5000 characters without a newline gives pieces of 4094 and 906 and a line count of 2.
    size_t length = (end == std::string::npos) ? memory_text_.size() - memory_pos_ : end + 1 - memory_pos_;
    if (length > static_cast<size_t>(kMaxLineLength)) length = kMaxLineLength;
    piece.assign(memory_text_, memory_pos_, length);
    memory_pos_ += length;
    return true;
  }
  return false;
}

void Tokenizer::SetLineText(const char* text, size_t length) {
  if (length > static_cast<size_t>(kMaxLineLength)) length = kMaxLineLength;
  line_.assign(text, length);
  // A NUL inside the text ends the line, as it would for the C string the text came from.
  size_t nul = line_.find('\0');
  if (nul != std::string::npos) line_.resize(nul);
  for (char& c : line_) {
    unsigned char u = static_cast<unsigned char>(c);
    // Tabs become blanks here too, which is why the scanner needs to test for nothing but ' '.
    if (u < 32 || u == 127) c = ' ';
  }
  cursor_ = 0;
}

bool Tokenizer::NextLine() {
  std::string piece;
  if (!FetchLine(piece)) {
    line_.clear();
    cursor_ = 0;
    text_.clear();
    number_ = 0.0;
    kind_ = kEndOfInput;
    return false;
  }
  ++line_count_;
  SetLineText(piece.data(), piece.size());
  return true;
}

// The open source and its line count stay as they are. Stepping past the end of this line with
// NextToken goes on with the source, or gives kEndOfInput when there is none; ScanToken alone
// stops at kEndOfLine.
int Tokenizer::SetLine(const std::string& text) {
  SetLineText(text.data(), text.size());
  return ScanToken();
}

// The pointer leads into line_, so it lasts only until another line is taken. It shows the line
// where the skip stopped, which may lie below the one first fetched.
const char* Tokenizer::ReadLine() {
  if (!NextLine()) return nullptr;
  ScanToken();
  SkipToContent();
  return line_.c_str();
}

// Keywords win over user names. User names are tried from the highest id down: when 2048 and 2050
// hold the same name, the answer is 2050.
int Tokenizer::LookupIdentifier(const std::string& word) const {
  for (const KeywordEntry* row = Keywords; row->keyword != nullptr; ++row) {
    if (EqualsNoCase(row->keyword, word)) return row->id;
  }
  for (size_t i = user_names_.size(); i-- > 0;) {
    if (!user_names_[i].empty() && EqualsNoCase(user_names_[i].c_str(), word)) {
      return kFirstUserName + static_cast<int>(i);
    }
  }
  return kIdentifier;
}

int Tokenizer::ScanToken() {
  text_.clear();
  kind_ = kEndOfLine;
  number_ = 0.0;
  const size_t n = line_.size();
  while (cursor_ < n && IsBlank(line_[cursor_])) ++cursor_;
  if (cursor_ >= n) return kind_;

  const char c = line_[cursor_];
  const char next = cursor_ + 1 < n ? line_[cursor_ + 1] : '\0';

  if (IsLetter(c) || c == '_') {
    size_t start = cursor_;
    while (cursor_ < n && (IsLetter(line_[cursor_]) || IsDigit(line_[cursor_]) || line_[cursor_] == '_')) ++cursor_;
    text_.assign(line_, start, cursor_ - start);
    kind_ = LookupIdentifier(text_);
    return kind_;
  }
  // This must come before the number test, which also accepts a '.': ".5" goes on to become a
  // number, while ".x" gives kDot and leaves the x for the next scan.
  if (c == '.' && !IsDigit(next)) {
    ++cursor_;
    text_ = ".";
    kind_ = kDot;
    return kind_;
  }
  if (IsDigit(c) || c == '.') {
    kind_ = ScanNumber();
    return kind_;
  }
  if (c == '"' || c == '\'') {
    ++cursor_;
    while (cursor_ < n) {
      if (line_[cursor_] == c) {
        // The source 'it''s' gives the text it's. The other kind of quote needs no doubling, and a
        // string left open ends with its line.
        if (cursor_ + 1 < n && line_[cursor_ + 1] == c) {
          text_.push_back(c);
          cursor_ += 2;
          continue;
        }
        ++cursor_;
        break;
      }
      text_.push_back(line_[cursor_++]);
    }
    kind_ = kString;
    return kind_;
  }

  // One character is consumed here for all the cases below, so a two-character token advances the
  // cursor once more and extends or replaces the text.
  ++cursor_;
  text_.assign(1, c);
  kind_ = kOtherChar;
  switch (c) {
    case '%': kind_ = kPercent; break;
    case '(':
      kind_ = kLeftParen;
      if (next == '*') {
        ++cursor_;
        text_ = "(*";
        kind_ = kBeginComment;
      }
      break;
    case ')': kind_ = kRightParen; break;
    case '*':
      kind_ = kStar;
      if (next == ')' || next == '/') {
        ++cursor_;
        text_.push_back(next);
        kind_ = kEndComment;
      } else if (next == '*') {
        ++cursor_;
        text_ = "**";
        kind_ = kPower;
      }
      break;
    case '+': kind_ = kPlus; break;
    case ',': kind_ = kComma; break;
    // A sign is a token of its own: "-5" gives kMinus and then the number 5.
    case '-': kind_ = kMinus; break;
    case '/':
      kind_ = kSlash;
      if (next == '*') {
        ++cursor_;
        text_ = "/*";
        kind_ = kBeginComment;
      } else if (next == '/') {
        ++cursor_;
        text_ = "//";
        kind_ = kLineComment;
      }
      break;
    case ':': kind_ = kColon; break;
    case '?': kind_ = kQuestion; break;
    case '@': kind_ = kAt; break;
    case '[': kind_ = kLeftBracket; break;
    case ']': kind_ = kRightBracket; break;
    case '^': kind_ = kPower; break;
    case '{': kind_ = kLeftBrace; break;
    case '}': kind_ = kRightBrace; break;
    default: break;
  }
  return kind_;
}

// Takes one run such as "12", ".5" or "2e-3", leaves the cursor after it and adds its characters
// to text_. "1.5" sets the flags 8, 4 and 2, together 14, and kNumberClass[14] is 4, a number.
double Tokenizer::ScanNumberPart(int& flags) {
  const size_t n = line_.size();
  const size_t start = cursor_;
  flags = 0;
  if (cursor_ < n && IsDigit(line_[cursor_])) {
    flags |= 8;
    while (cursor_ < n && IsDigit(line_[cursor_])) ++cursor_;
  }
  if (cursor_ < n && line_[cursor_] == '.') {
    flags |= 4;
    ++cursor_;
    if (cursor_ < n && IsDigit(line_[cursor_])) {
      flags |= 2;
      while (cursor_ < n && IsDigit(line_[cursor_])) ++cursor_;
    }
  }
  if (cursor_ < n && (line_[cursor_] == 'e' || line_[cursor_] == 'E')) {
    ++cursor_;
    if (cursor_ < n && line_[cursor_] == '-') ++cursor_;
    if (cursor_ < n && IsDigit(line_[cursor_])) {
      flags |= 1;
      while (cursor_ < n && IsDigit(line_[cursor_])) ++cursor_;
    }
  }
  // The run is copied out so that the conversion sees its characters alone and not what follows on
  // the line.
  const std::string part(line_, start, cursor_ - start);
  text_ += part;
  return platform::StrToDoubleC(part.c_str());
}

// Adds up marked parts: 12d30'36" gives 12/1 + 30/60 + 36/3600 = 12.51. The class comes from the
// first part; the flags of later parts are not looked at.
int Tokenizer::ScanNumber() {
  const size_t n = line_.size();
  int flags = 0;
  double value = ScanNumberPart(flags);
  const int first_class = kNumberClass[flags];
  if (first_class != 4) {
    number_ = 0.0;
    return first_class;
  }
  number_ = 0.0;
  while (true) {
    const char mark = cursor_ < n ? line_[cursor_] : '\0';
    double divisor = 0.0;
    if (mark == '"' || mark == 'S' || mark == 's') divisor = 3600.0;
    else if (mark == '\'' || mark == 'M' || mark == 'm') divisor = 60.0;
    else if (mark == 'D' || mark == 'd') divisor = 1.0;
    if (divisor == 0.0) {
      // A part without a mark gives the number its own value.
      number_ = value;
      break;
    }
    text_.push_back(mark);
    // Blanks are taken only after a mark, which makes "12d 30m" one number while "12 30" stays
    // two.
    ++cursor_;
    while (cursor_ < n && IsBlank(line_[cursor_])) text_.push_back(line_[cursor_++]);
    if (number_ < 0.0) number_ -= value / divisor;
    else number_ += value / divisor;
    const char c = cursor_ < n ? line_[cursor_] : '\0';
    const char next = cursor_ + 1 < n ? line_[cursor_ + 1] : '\0';
    if (!(IsDigit(c) || (c == '.' && IsDigit(next)))) break;
    value = ScanNumberPart(flags);
  }
  return first_class;
}

void Tokenizer::SkipBlockComment() {
  // Only the end marks count inside a comment: quotes and numbers there are prose, not tokens.
  while (true) {
    const size_t n = line_.size();
    for (size_t i = cursor_; i + 1 < n; ++i) {
      if (line_[i] == '*' && (line_[i + 1] == '/' || line_[i + 1] == ')')) {
        cursor_ = i + 2;
        ScanToken();
        return;
      }
    }
    if (!NextLine()) return;
  }
}

// Loops because a comment may be followed by another comment or by a line end. A failed NextLine
// leaves kEndOfInput, which ends the loop.
void Tokenizer::SkipToContent() {
  while (true) {
    if (kind_ == kEndOfLine || kind_ == kLineComment) {
      if (!NextLine()) return;
      ScanToken();
    } else if (kind_ == kBeginComment) {
      SkipBlockComment();
    } else {
      return;
    }
  }
}

int Tokenizer::NextToken() {
  SkipToContent();
  ScanToken();
  // At the end of input the line is empty and ScanToken reports kEndOfLine; this skip turns it
  // back into kEndOfInput, so repeated calls keep returning 0.
  if (kind_ == kEndOfLine || kind_ == kBeginComment || kind_ == kLineComment) SkipToContent();
  return kind_;
}

// The keyword table is asked first: an id that is both a keyword and a punctuation kind, such as
// 37, gives the keyword if the table has a row for it.
std::string Tokenizer::KeywordText(int id) const {
  if (id < kFirstUserName) {
    const char* keyword = KeywordOf(id);
    return keyword != nullptr ? keyword : PunctuationText(id);
  }
  const size_t index = static_cast<size_t>(id - kFirstUserName);
  if (index < user_names_.size()) return user_names_[index];
  return {};
}

int Tokenizer::DefineName(int id) {
  if (id < kFirstUserName) return -1;
  if (id > kLastUserName) return -2;
  const size_t index = static_cast<size_t>(id - kFirstUserName);
  // Ids are positions in the vector, so defining 2050 first also makes empty slots for 2048 and
  // 2049. Lookup passes over empty slots.
  if (user_names_.size() <= index) user_names_.resize(index + 1);
  user_names_[index] = "tile";
  return 0;
}

int Tokenizer::ClearName(int id) {
  if (id < kFirstUserName) return -1;
  if (id > kLastUserName) return -2;
  const size_t index = static_cast<size_t>(id - kFirstUserName);
  if (index >= user_names_.size()) return -3;
  // The slot stays, so that higher ids keep their positions.
  user_names_[index].clear();
  return 0;
}

int Tokenizer::ClearNames() {
  user_names_.clear();
  return 0;
}

std::string QuotedString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Only this quote is doubled, because the lexer closes a string on the character that opened
    // it. The text say "hi" becomes "say ""hi""".
    if (c == '"') out += "\"\"";
    else if (u < 32 || u == 127) out += ' ';
    else out += c;
  }
  return out + "\"";
}

int WriteBlockText(std::FILE* file, const std::string& text) {
  if (!file) return -1;
  // An empty text counts as written. Success means the stream took the text; an error may still
  // show when its buffer is flushed or the file is closed.
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() ? 0 : -1;
}

}  // namespace Parser
