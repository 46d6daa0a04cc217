// Numbers as text in the C locale, whatever the process locale is.
//
// Every file Ferrow writes or reads uses '.' as the decimal point. The Qt program runs with the
// user's locale, so printf and strtod may not be used directly for file text.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

// printf-style formatting in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatC(const char* format, va_list args);

// What printf("%.*f", decimals, value) writes in the C locale, for decimals 0..17, put at `out`
// (no terminating zero); returns the end. The same digits to the last one (rounded half to even
// from the exact binary value), without formatting through the locale machinery: for writers of
// millions of numbers. `out` must hold kMaxFixedChars.
inline constexpr int kMaxFixedChars = 340;
char* FormatFixedC(char* out, double value, int decimals);

// What printf("%lld", value) writes, put at `out` (room for 20 characters); returns the end.
char* FormatIntC(char* out, long long value);

// strtod in the C locale: the value and, when `end` is not null, where the number stopped.
double StrToDoubleC(const char* text, char** end = nullptr);
float StrToFloatC(const char* text, char** end = nullptr);
// Whole-string conversions: false when `text` is not a number (leading and trailing blanks allowed).
bool ParseDoubleC(const std::string& text, double& value);
bool ParseIntC(const std::string& text, int& value);
bool ParseInt64C(const std::string& text, long long& value);

}  // namespace platform
