/*
 * Moves program settings between typed variables and text in the platform profile. A table ties
 * each section and key to the address and kind of one field, and loading and saving walk that
 * table, converting through SettingText and SetSettingFromText. Separate helpers read and write
 * single profile values without the table, and the content folder is built on one of them. The
 * settings live in one shared object that is changed in place, because the table holds pointers
 * into it.
 */
#include "core/settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/c_locale.h"
#include "platform/profile.h"

namespace {

PersistentSettings g_settings;

// Each variable is stored as an untyped pointer, so the kind must match the field's real type: the
// bool and enum kinds are read and written as int. The last column is a buffer's size in bytes and
// is used only by the buffer kind. Changing a group or key makes values saved under the old name
// unreachable.
const SettingEntry kTable[] = {
    {kSettingInt32, "Muse", "ReadInfo", &g_settings.museReadInfo, 0},
    {kSettingInt32, "Muse", "SkipX", &g_settings.museSkipX, 0},
    {kSettingInt32, "Muse", "SkipY", &g_settings.museSkipY, 0},
    {kSettingInt32, "Muse", "XSize", &g_settings.museXSize, 0},
    {kSettingInt32, "Muse", "YSize", &g_settings.museYSize, 0},
    {kSettingInt32, "Muse", "DataType", &g_settings.museDataType, 0},
    {kSettingDouble, "Import", "Radius", &g_settings.importRadius, 0},
    {kSettingDouble, "Import", "NoData", &g_settings.importNoData, 0},
    {kSettingBool, "Import", "SRTMHealer", &g_settings.importSrtmHealer, 0},
    {kSettingText, "Import", "ImportRootPath", &g_settings.importRootPath, 0},
    {kSettingEnum, "Import", "Type", &g_settings.importType, 0},
    {kSettingDouble, "", "ImportCenLat", &g_settings.importCenLat, 0},
    {kSettingDouble, "", "ImportCenLon", &g_settings.importCenLon, 0},
    {kSettingEnum, "", "DispPosn", &g_settings.dispPosn, 0},
    {kSettingBool, "", "ShowTimeCount", &g_settings.showTimeCount, 0},
    {kSettingBool, "", "PreciseCursor", &g_settings.preciseCursor, 0},
    {kSettingFloat, "Wand", "Tolerance", &g_settings.wandTolerance, 0},
    {kSettingBool, "", "ShowPosnAtMouse", &g_settings.showPosnAtMouse, 0},
};

std::string Section(const SettingEntry& e) { return std::string("Data\\") + e.group; }

// Integers as the C library's scanf reads them: leading blanks, a sign, digits; what follows
// the digits is ignored. Values beyond 32 bits do not parse.
bool ScanInt32(const std::string& text, int32_t& out) {
  const char* s = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  // If end has not moved there were no digits. 12abc gives 12, while abc and 3000000000 are
  // refused, and out then keeps its value.
  if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool ScanDouble(const std::string& text, double& out) {
  const char* s = text.c_str();
  char* end = nullptr;
  double v = platform::StrToDoubleC(s, &end);
  // As with integers, text after the number is ignored and only text without a leading number
  // fails.
  if (end == s) return false;
  out = v;
  return true;
}

}  // namespace

PersistentSettings& GetPersistentSettings() { return g_settings; }

// Assigns into the existing object, so the addresses in the table and references from
// GetPersistentSettings stay valid.
void ResetPersistentSettings() { g_settings = PersistentSettings{}; }

std::span<const SettingEntry> SettingsTable() { return kTable; }

// Produces the text form that SetSettingFromText reads back. Floating values are written with six
// decimals, so 0.1234567 is stored as 0.123457. A kind without a case gives an empty string.
std::string SettingText(const SettingEntry& e) {
  switch (e.kind) {
    case kSettingBool:
    case kSettingEnum:
    case kSettingInt:
      return platform::FormatC("%d", *static_cast<const int*>(e.variable));
    case kSettingInt32:
      return platform::FormatC("%d", static_cast<int>(*static_cast<const int32_t*>(e.variable)));
    case kSettingDouble:
      return platform::FormatC("%f", *static_cast<const double*>(e.variable));
    case kSettingFloat:
      return platform::FormatC("%f", static_cast<double>(*static_cast<const float*>(e.variable)));
    case kSettingText:
      return *static_cast<const std::string*>(e.variable);
    case kSettingBuffer: {
      const char* buffer = static_cast<const char*>(e.variable);
      // The length limits the search for the terminator, so a buffer filled to its last byte is
      // not read past its end.
      return e.length > 0 ? std::string(buffer, strnlen(buffer, static_cast<size_t>(e.length))) : std::string();
    }
    default:
      return {};
  }
}

// Returns false when the text does not parse or the kind has no case, and the variable then keeps
// its value. Numbers are parsed into a local first for that reason.
bool SetSettingFromText(const SettingEntry& e, const std::string& text) {
  switch (e.kind) {
    case kSettingBool:
    case kSettingEnum:
    case kSettingInt:
    case kSettingInt32: {
      int32_t v = 0;
      if (!ScanInt32(text, v)) return false;
      if (e.kind == kSettingInt32)
        *static_cast<int32_t*>(e.variable) = v;
      else
        *static_cast<int*>(e.variable) = v;
      return true;
    }
    case kSettingDouble:
    case kSettingFloat: {
      double v = 0;
      if (!ScanDouble(text, v)) return false;
      if (e.kind == kSettingDouble)
        *static_cast<double*>(e.variable) = v;
      else
        *static_cast<float*>(e.variable) = static_cast<float>(v);
      return true;
    }
    case kSettingText:
      *static_cast<std::string*>(e.variable) = text;
      return true;
    case kSettingBuffer: {
      // Without this test a length of 0 would make the size below -1, which converts to a huge
      // unsigned count.
      if (e.length <= 0) return false;
      // One byte is kept for the terminator: a length of 8 stores at most 7 characters, and longer
      // text is cut.
      size_t n = std::min(text.size(), static_cast<size_t>(e.length - 1));
      char* buffer = static_cast<char*>(e.variable);
      std::memcpy(buffer, text.data(), n);
      buffer[n] = '\0';
      return true;
    }
    default:
      return false;
  }
}

void LoadSettingsTable() {
  platform::Profile& profile = platform::GetProfile();
  for (const SettingEntry& e : kTable) {
    if (e.kind == kSettingSkip) continue;
    // The current value is passed as the default text, so a key that is not in the profile leaves
    // the setting at its present value, within the precision of its text form.
    std::string text = profile.GetString(Section(e), e.key, SettingText(e));
    // The result is ignored on purpose of tolerance: text that does not parse leaves this entry
    // alone and the loop goes on with the next.
    SetSettingFromText(e, text);
  }
}

void SaveSettingsTable() {
  platform::Profile& profile = platform::GetProfile();
  for (const SettingEntry& e : kTable) {
    if (e.kind == kSettingSkip) continue;
    profile.WriteString(Section(e), e.key, SettingText(e));
  }
  // Flushed once, after every entry has been handed over. The single-value writers further down do
  // not call Flush themselves.
  profile.Flush();
}

std::string GetSettingsString(const std::string& key, const std::string& fallback) {
  return platform::GetProfile().GetString("Settings", key, fallback);
}

void WriteSettingsString(const std::string& key, const std::string& value) {
  platform::GetProfile().WriteString("Settings", key, value);
}

int GetProfileIntValue(const std::string& section, const std::string& key, int fallback) {
  return platform::GetProfile().GetInt(section, key, fallback);
}

void WriteProfileIntValue(const std::string& section, const std::string& key, int value) {
  platform::GetProfile().WriteInt(section, key, value);
}

float GetProfileFloat(const std::string& section, const std::string& key, float fallback) {
  std::string text =
      platform::GetProfile().GetString(section, key, platform::FormatC("%f", static_cast<double>(fallback)));
  return static_cast<float>(platform::StrToDoubleC(text.c_str()));
}

void WriteProfileFloat(const std::string& section, const std::string& key, float value) {
  platform::GetProfile().WriteString(section, key, platform::FormatC("%f", static_cast<double>(value)));
}

// Chooses the per-user data folder and returns it with a trailing slash. With XDG_DATA_HOME set to
// /data the result starts with /data/; otherwise it lies under .local/share in HOME, or in the
// current directory when HOME is unset or empty.
std::string DefaultContentFolder() {
  auto withSlash = [](std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
  };
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute path is accepted; a relative one is ignored and HOME is used instead.
  if (xdg && xdg[0] == '/') return withSlash(xdg) + "ferrow/";
  const char* home = std::getenv("HOME");
  return withSlash(home && home[0] ? home : ".") + ".local/share/ferrow/";
}

std::string GetContentFolder() {
  std::string stored = GetSettingsString("Content");
  // A stored folder is returned exactly as written, with no slash added, so only the default is
  // sure to end in one.
  return stored.empty() ? DefaultContentFolder() : stored;
}
