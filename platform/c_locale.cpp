/*
 * Formats and parses numbers by the rules of the C locale, whatever locale the program has set.
 * The printf route switches the calling thread's locale for the length of a call, while the
 * parsers hand the locale to the library directly. FormatFixedC does most values in exact integer
 * arithmetic and leaves the rest to the printf route. The functions that return char* write no
 * terminator: they return the end of their text, and the caller provides the room.
 */
#include "platform/c_locale.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace platform {
namespace {

// Made at the first call and kept for the life of the process, so it can be shared by threads.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Switches the calling thread to the C locale for a scope.
class ScopedCLocale {
 public:
  // uselocale affects the calling thread alone and returns what was in force, which the destructor
  // restores.
  ScopedCLocale() : previous_(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(previous_); }

 private:
  locale_t previous_;
};

bool OnlyBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  return *p == '\0';
}

}  // namespace

std::string VFormatC(const char* format, va_list args) {
  ScopedCLocale c;
  va_list copy;
  // The first pass uses up its argument list, and a long result needs a second pass over args.
  va_copy(copy, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  // n leaves out the terminator: 255 characters still fit in the buffer, 256 take the second pass.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string FormatC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = VFormatC(format, args);
  va_end(args);
  return out;
}

namespace {

constexpr uint64_t kPow10[20] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull,
                                 10000000000000000000ull};

__extension__ typedef unsigned __int128 Wide;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of v, at least `width` of them (zeros in front); two digits a step.
char* PutDigits(char* out, uint64_t v, int width) {
  // Counting first lets the digits be written from the right. For 1234 and width 5, n is 5: "34"
  // is written, then "12", and the remaining place gets a zero, giving "01234".
  int n = 1;
  while (n < 20 && v >= kPow10[n]) ++n;
  if (n < width) n = width;
  char* p = out + n;
  while (v >= 100) {
    const unsigned pair = static_cast<unsigned>(v % 100) * 2;
    v /= 100;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  }
  if (v >= 10) {
    *--p = kDigitPairs[v * 2 + 1];
    *--p = kDigitPairs[v * 2];
  } else {
    *--p = static_cast<char>('0' + v);
  }
  while (p > out) *--p = '0';
  return out + n;
}

char* PutWide(char* out, Wide v) {
  if (v >> 64 == 0) return PutDigits(out, static_cast<uint64_t>(v), 1);
  const Wide split = kPow10[19];
  out = PutWide(out, v / split);
  // The lower part keeps all its 19 places, or its leading zeros would be lost: 3 * 10^19 + 7 is
  // "3" followed by eighteen zeros and "7".
  return PutDigits(out, static_cast<uint64_t>(v % split), 19);
}

char* FormatFixedSlow(char* out, double value, int decimals) {
  const std::string text = FormatC("%.*f", decimals, value);
  const size_t n = std::min(text.size(), static_cast<size_t>(kMaxFixedChars));
  std::memcpy(out, text.data(), n);
  return out + n;
}

}  // namespace

char* FormatFixedC(char* out, double value, int decimals) {
  decimals = decimals < 0 ? 0 : decimals;
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  if (biased == 0x7FF || decimals > 17) return FormatFixedSlow(out, value, decimals);
  // value = mantissa * 2^exponent exactly.
  const uint64_t mantissa = (bits & ((uint64_t(1) << 52) - 1)) | (biased != 0 ? uint64_t(1) << 52 : 0);
  const int exponent = (biased != 0 ? biased : 1) - 1075;
  // The value times 10^decimals, rounded to an integer: mantissa * 10^decimals stays below 2^110.
  const Wide scaled = static_cast<Wide>(mantissa) * kPow10[decimals];
  Wide q;
  if (exponent >= 0) {
    // 110 bits shifted by 17 still fit in the 128 of Wide.
    if (exponent > 17) return FormatFixedSlow(out, value, decimals);
    q = scaled << exponent;
  } else if (-exponent >= 120) {
    q = 0;  // below half a unit of the last digit
  } else {
    const int shift = -exponent;
    q = scaled >> shift;
    const Wide rest = scaled - (q << shift), half = static_cast<Wide>(1) << (shift - 1);
    // Ties go to the even digit, as printf does by default: with no decimals 0.5 becomes 0 and 1.5
    // becomes 2.
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }
  // Taken from the sign bit, so -0.0 and negatives that round to zero keep their minus, as in
  // printf.
  if (bits >> 63) *out++ = '-';
  const uint64_t unit = kPow10[decimals];
  uint64_t fraction;
  if (q >> 64 == 0) {
    // The usual case, in 64-bit arithmetic.
    const uint64_t small = static_cast<uint64_t>(q);
    out = PutDigits(out, small / unit, 1);
    fraction = small % unit;
  } else {
    out = PutWide(out, q / unit);
    fraction = static_cast<uint64_t>(q % unit);
  }
  if (decimals > 0) {
    *out++ = '.';
    // Padded to the full count: 1.05 with two decimals gives q = 105, split into 1 and 5, and the
    // 5 is written as "05".
    out = PutDigits(out, fraction, decimals);
  }
  return out;
}

char* FormatIntC(char* out, long long value) {
  uint64_t v = static_cast<uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    // Negated as unsigned, since the smallest long long has no positive counterpart in its own
    // type.
    v = 0 - v;
  }
  return PutDigits(out, v, 1);
}

double StrToDoubleC(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

float StrToFloatC(const char* text, char** end) { return strtof_l(text, end, CLocale()); }

bool ParseDoubleC(const std::string& text, double& value) {
  const char* s = text.c_str();
  char* end = nullptr;
  double v = StrToDoubleC(s, &end);
  // Nothing parsed, or anything but blanks after the number, is refused with value unchanged: "2.5
  // " passes, "2.5x" does not.
  if (end == s || !OnlyBlanks(end)) return false;
  value = v;
  return true;
}

bool ParseInt64C(const std::string& text, long long& value) {
  const char* s = text.c_str();
  char* end = nullptr;
  // strtoll leaves errno alone on success, so an old ERANGE would otherwise reject a good number.
  errno = 0;
  long long v = strtoll_l(s, &end, 10, CLocale());
  if (end == s || !OnlyBlanks(end) || errno == ERANGE) return false;
  value = v;
  return true;
}

bool ParseIntC(const std::string& text, int& value) {
  long long v = 0;
  // Compared as long long, before the cast could drop bits.
  if (!ParseInt64C(text, v) || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace platform
