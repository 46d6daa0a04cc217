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

// strtod in the C locale: the value and, when `end` is not null, where the number stopped.
double StrToDoubleC(const char* text, char** end = nullptr);
float StrToFloatC(const char* text, char** end = nullptr);
// Whole-string conversions: false when `text` is not a number (leading and trailing blanks allowed).
bool ParseDoubleC(const std::string& text, double& value);
bool ParseIntC(const std::string& text, int& value);
bool ParseInt64C(const std::string& text, long long& value);

}  // namespace platform
