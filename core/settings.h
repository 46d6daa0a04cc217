// Lasting preferences: the persistent settings table and the small profile helpers.
//
// Eighteen process-wide values of other subsystems (import settings, display options) are bound
// to profile keys in sections "Data\" + group. LoadSettingsTable reads them once at start-up and
// SaveSettingsTable writes every one back as text at exit, changed or not; in between the
// profile is not touched by the table. Values are read and written in the C locale, so a decimal
// comma of the user's locale never reaches the profile. The profile is platform::GetProfile().
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The values bound by the table, with their first values. One instance per process
// (GetPersistentSettings()).
struct PersistentSettings {
  int32_t museReadInfo = 0;   // "Data\Muse"/"ReadInfo": ask for the read window before a DTED read
  int32_t museSkipX = 0;      // columns skipped at the west side of such a read
  int32_t museSkipY = 0;      // rows skipped at the south side
  int32_t museXSize = 0;      // width of the read window (0 the whole file); area import width
  int32_t museYSize = 0;      // height of the read window; area import height
  int32_t museDataType = 0;   // area import data: 0 DTED Level 1, 1 SRTM
  double importRadius = 50000.0;   // metres, centre-and-radius import
  double importNoData = -32767.0;  // no-data value of the multi-file import
  int importSrtmHealer = 0;        // heal SRTM holes after the multi-file import
  std::string importRootPath = "/";  // root folder of the DTED disc or the SRTM tiles
  int importType = 0;              // import area by edges (0) or by centre and radius (1)
  double importCenLat = 0.0;
  double importCenLon = 0.0;
  int dispPosn = 1;         // mouse read-out: 0 none, 1 decimal degrees, 2 deg/min/sec, 3 pixels
  int showTimeCount = 0;    // "Show time for operations": kept and stored only
  int preciseCursor = 0;    // the mouse tools use their precision cross-hair cursors
  float wandTolerance = 1.0f;  // "Data\Wand"/"Tolerance": kept and stored only
  int showPosnAtMouse = 0;  // the view draws the position read-out beside the cursor
};

PersistentSettings& GetPersistentSettings();
// Back to the first values (tests).
void ResetPersistentSettings();

enum SettingKind : int {
  kSettingSkip = 0,
  kSettingBool = 1,      // int 0/1, "%d"
  kSettingEnum = 2,      // int, "%d"
  kSettingInt32 = 3,     // int32_t, "%d"
  kSettingDouble = 4,    // double, "%f"
  kSettingFloat = 5,     // float, "%f" (read as a double, then narrowed)
  kSettingText = 6,      // std::string, as it is
  kSettingInt = 7,       // int, "%d"
  kSettingBuffer = 8,    // char[length], as it is (at most length - 1 characters read)
};

struct SettingEntry {
  int kind;
  const char* group;  // the section is "Data\" + group
  const char* key;
  void* variable;
  int length;         // kind 8 only
};

// The table in its fixed order, bound to GetPersistentSettings().
std::span<const SettingEntry> SettingsTable();

// The row's value in its written form.
std::string SettingText(const SettingEntry& entry);
// Stores a text into the row's variable; false (variable unchanged) when it does not parse.
bool SetSettingFromText(const SettingEntry& entry, const std::string& text);

void LoadSettingsTable();
void SaveSettingsTable();

// Section "Settings".
std::string GetSettingsString(const std::string& key, const std::string& fallback = {});
void WriteSettingsString(const std::string& key, const std::string& value);

// The user's folder of Ferrow files ("Settings"/"Content" as stored, else the default), with a
// trailing '/'; the other folders are found from it (shell/folders.h).
std::string GetContentFolder();
// $XDG_DATA_HOME/ferrow/, else $HOME/.local/share/ferrow/.
std::string DefaultContentFolder();

int GetProfileIntValue(const std::string& section, const std::string& key, int fallback);
void WriteProfileIntValue(const std::string& section, const std::string& key, int value);
// A float kept as "%f" text; text that is no number reads as 0.
float GetProfileFloat(const std::string& section, const std::string& key, float fallback);
void WriteProfileFloat(const std::string& section, const std::string& key, float value);

