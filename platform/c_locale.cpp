#include "platform/c_locale.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace platform {
namespace {

locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Switches the calling thread to the C locale for a scope.
class ScopedCLocale {
 public:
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
  va_copy(copy, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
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

double StrToDoubleC(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

float StrToFloatC(const char* text, char** end) { return strtof_l(text, end, CLocale()); }

bool ParseDoubleC(const std::string& text, double& value) {
  const char* s = text.c_str();
  char* end = nullptr;
  double v = StrToDoubleC(s, &end);
  if (end == s || !OnlyBlanks(end)) return false;
  value = v;
  return true;
}

bool ParseInt64C(const std::string& text, long long& value) {
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  long long v = strtoll_l(s, &end, 10, CLocale());
  if (end == s || !OnlyBlanks(end) || errno == ERANGE) return false;
  value = v;
  return true;
}

bool ParseIntC(const std::string& text, int& value) {
  long long v = 0;
  if (!ParseInt64C(text, v) || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace platform
