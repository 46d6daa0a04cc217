/*
 * Keeps settings as text in a nested map, section then key, and turns that map into INI text and
 * back. Integers pass through the same strings, so a store need only handle text. Serialise quotes
 * whatever Parse would trim, split or take for something else, so the two must change together for
 * values to read back unchanged. WriteString changes the map alone; the file is written when Flush
 * runs. GetProfile hands out the installed profile, or a process-wide in-memory one when none is
 * installed.
 */
#include "platform/profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/read_guard.h"

namespace platform {

// ---- Profile ----------------------------------------------------------------------------------

int Profile::GetInt(const std::string& section, const std::string& key, int fallback) const {
  if (!Has(section, key)) return fallback;
  int value = 0;
  return ParseIntC(GetString(section, key), value) ? value : fallback;
}

bool Profile::WriteInt(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, FormatC("%d", value));
}

// ---- MemoryProfile ----------------------------------------------------------------------------

std::string MemoryProfile::GetString(const std::string& section, const std::string& key,
                                     const std::string& fallback) const {
  // Looked up with find because operator[] would add an empty section on a mere read.
  auto s = values_.find(section);
  if (s == values_.end()) return fallback;
  auto k = s->second.find(key);
  return k == s->second.end() ? fallback : k->second;
}

bool MemoryProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  values_[section][key] = value;
  return true;
}

bool MemoryProfile::Has(const std::string& section, const std::string& key) const {
  auto s = values_.find(section);
  return s != values_.end() && s->second.count(key) != 0;
}

// ---- IniProfile: text form --------------------------------------------------------------------

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

bool EdgeBlanks(const std::string& s) { return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back())); }

// Parse trims a plain value and reads a leading quote as the start of quoted text, so those cases
// need quoting. A quote further in, as in a"b, is harmless and stays plain.
bool ValueNeedsQuotes(const std::string& v) { return HasControl(v) || EdgeBlanks(v) || (!v.empty() && v[0] == '"'); }

// Parse skips a line that starts with '=', so an empty key must be quoted. It also ends a plain
// key at the first '=' and reads a leading '[', ';' or '#' as a section or a comment.
bool KeyNeedsQuotes(const std::string& k) {
  if (k.empty() || HasControl(k) || EdgeBlanks(k)) return true;
  if (k.find('=') != std::string::npos) return true;
  char c = k[0];
  return c == '"' || c == '[' || c == ';' || c == '#';
}

// A ']' inside the name needs no quotes, because Parse closes the section at the last ']' of the
// line: [a]b] gives a]b.
bool SectionNeedsQuotes(const std::string& s) { return HasControl(s) || EdgeBlanks(s) || (!s.empty() && s[0] == '"'); }

std::string Quote(const std::string& s) {
  std::string out = "\"";
  // Taken as unsigned so that bytes from 0x80 up, such as those of UTF-8 text, do not turn
  // negative and pass for control characters.
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Padded to two digits because Unquote reads exactly two: byte 1 becomes \x01.
        if (c < 0x20 || c == 0x7F)
          out += FormatC("\\x%02X", c);
        else
          out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at s[pos] == '"'. On success `pos` is just past the closing quote.
bool Unquote(const std::string& s, size_t& pos, std::string& out) {
  out.clear();
  size_t i = pos + 1;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      pos = i + 1;
      return true;
    }
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    // A backslash as the last character has nothing to escape, so the text is refused.
    if (i + 1 >= s.size()) return false;
    char e = s[i + 1];
    i += 2;
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        if (i + 1 >= s.size() || HexDigit(s[i]) < 0 || HexDigit(s[i + 1]) < 0) return false;
        // For \x1F this gives 1 * 16 + 15 = 31.
        out += static_cast<char>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1]));
        i += 2;
        break;
      }
      default: out += e; break;  // \\ and \" and anything else stand for themselves
    }
  }
  // The closing quote never came; pos is left where it was, though out may hold part of the text.
  return false;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

IniProfile::IniProfile(std::string path) : path_(std::move(path)) {}

std::string IniProfile::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // Only an absolute path is accepted; an unset, empty or relative value falls back to the home
  // folder.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // Without HOME the path becomes relative to the working directory:
    // ./.config/ferrow/ferrow.ini.
    base = std::string(home && home[0] ? home : ".") + "/.config";
  }
  return base + "/ferrow/ferrow.ini";
}

std::string IniProfile::Serialise() const {
  std::string out;
  // The maps iterate in sorted order, so equal contents give identical text whatever order the
  // values were written in.
  for (const auto& [section, keys] : values_) {
    if (!out.empty()) out += '\n';
    out += '[';
    out += SectionNeedsQuotes(section) ? Quote(section) : section;
    out += "]\n";
    for (const auto& [key, value] : keys) {
      out += KeyNeedsQuotes(key) ? Quote(key) : key;
      out += '=';
      out += ValueNeedsQuotes(value) ? Quote(value) : value;
      out += '\n';
    }
  }
  return out;
}

void IniProfile::Parse(const std::string& text) {
  values_.clear();
  std::string section;
  bool inSection = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // getline strips only the line feed, so the carriage return of a CRLF file is removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      size_t close = t.rfind(']');
      if (close == std::string::npos || close == 0) continue;
      std::string inner = t.substr(1, close - 1);
      inSection = true;
      section = inner;
      if (!inner.empty() && inner[0] == '"') {
        size_t pos = 0;
        // A badly quoted section name switches inSection off, so the keys below it are skipped
        // instead of landing in the previous section.
        inSection = Unquote(inner, pos, section) && pos == inner.size();
      }
      continue;
    }
    if (!inSection) continue;
    std::string key, value;
    size_t pos = 0;
    if (t[0] == '"') {
      if (!Unquote(t, pos, key)) continue;
      while (pos < t.size() && IsBlank(t[pos])) ++pos;
      // From here both branches leave pos on the '=' that separates key from value.
      if (pos >= t.size() || t[pos] != '=') continue;
    } else {
      // The first '=' separates, so a=b=c gives key a and value b=c.
      pos = t.find('=');
      if (pos == std::string::npos || pos == 0) continue;
      key = Trim(t.substr(0, pos));
    }
    std::string rest = Trim(t.substr(pos + 1));
    if (!rest.empty() && rest[0] == '"') {
      size_t vpos = 0;
      // Only blanks may follow the closing quote; otherwise the whole line is dropped.
      if (!Unquote(rest, vpos, value) || !Trim(rest.substr(vpos)).empty()) continue;
    } else {
      value = rest;
    }
    // A repeated key keeps its last value, and a repeated section adds to the earlier one. A
    // section without a usable key never enters the map.
    values_[section][key] = value;
  }
}

bool IniProfile::Load() {
  // Cleared before reading, so a failed load leaves an empty profile and no stale values.
  values_.clear();
  std::string text;
  if (!ReadWholeFile(path_, text)) {
    // A profile that does not exist yet is empty; anything else that cannot be read is an error.
    std::error_code ec;
    return !std::filesystem::exists(path_, ec);
  }
  Parse(text);
  return true;
}

bool IniProfile::Flush() {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(path_).parent_path();
  std::error_code ec;
  // The error code is not examined: if the folder could not be made, the write below fails and
  // reports it.
  if (!folder.empty()) fs::create_directories(folder, ec);
  // The one atomic write: a failure (its reason in AtomicFile::LastError) leaves the old file.
  return WriteFileAtomically(path_, Serialise());
}

// ---- the current profile ----------------------------------------------------------------------

namespace {
Profile* g_profile = nullptr;
MemoryProfile& DefaultProfile() {
  // Built on first use, so it is ready even for callers that run during static initialisation.
  static MemoryProfile profile;
  return profile;
}
}  // namespace

Profile& GetProfile() { return g_profile ? *g_profile : DefaultProfile(); }

Profile* SetProfile(Profile* profile) {
  // The old pointer is returned so that a caller can put it back, which is how ScopedProfile
  // nests.
  Profile* previous = g_profile;
  g_profile = profile;
  return previous;
}

}  // namespace platform
