// The settings profile: string and integer values by section and key.
//
// The program keeps one profile, an INI file under the XDG config folder
// ($XDG_CONFIG_HOME/ferrow/ferrow.ini, else ~/.config/ferrow/ferrow.ini), written atomically (a
// temporary file renamed over the old one). Tests use a MemoryProfile. Sections may contain
// backslashes ("Data\\Import"); they are kept as they are.
#pragma once

#include <map>
#include <string>

namespace platform {

class Profile {
 public:
  virtual ~Profile() = default;
  virtual std::string GetString(const std::string& section, const std::string& key,
                                const std::string& fallback = {}) const = 0;
  virtual bool WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
  // An integer read from its text; `fallback` when absent or not a number.
  virtual int GetInt(const std::string& section, const std::string& key, int fallback) const;
  virtual bool WriteInt(const std::string& section, const std::string& key, int value);
  virtual bool Has(const std::string& section, const std::string& key) const = 0;
  // Writes pending changes to their store; true on success.
  virtual bool Flush() { return true; }
};

// A profile held in memory (tests, and the base of the INI profile).
class MemoryProfile : public Profile {
 public:
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& fallback = {}) const override;
  bool WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  bool Has(const std::string& section, const std::string& key) const override;
  void Clear() { values_.clear(); }
  const std::map<std::string, std::map<std::string, std::string>>& Values() const { return values_; }

 protected:
  std::map<std::string, std::map<std::string, std::string>> values_;
};

// A profile kept in an INI file. Load reads it (a missing or unreadable file gives an empty
// profile); Flush writes it through the one atomic write (platform/atomic_file.h), so a failed
// write leaves the old file as it was and AtomicFile::LastError says why. Flush creates the
// folder. Sections and keys are written as they are (backslashes included); a value that would
// not survive a plain "key=value" line (line breaks, leading or trailing blanks, a leading
// quote) is written quoted with backslash escapes.
class IniProfile : public MemoryProfile {
 public:
  explicit IniProfile(std::string path);
  // False when the file exists but cannot be read; a missing file is an empty profile.
  bool Load();
  bool Flush() override;
  // The file's text as Flush writes it.
  std::string Serialise() const;
  // Replaces the values with those of an INI text. Lines that are neither a section, a
  // "key=value" pair, a comment nor blank are ignored.
  void Parse(const std::string& text);
  const std::string& Path() const { return path_; }
  // $XDG_CONFIG_HOME/ferrow/ferrow.ini, or ~/.config/ferrow/ferrow.ini.
  static std::string DefaultPath();

 private:
  std::string path_;
};

Profile& GetProfile();
// Installs a profile (not owned; null restores an empty in-memory default). Returns the previous.
Profile* SetProfile(Profile* profile);

// Installs a profile for a scope (tests): a MemoryProfile of its own, or the one given.
class ScopedProfile {
 public:
  ScopedProfile() : previous_(SetProfile(&own_)) {}
  explicit ScopedProfile(Profile& profile) : previous_(SetProfile(&profile)) {}
  ~ScopedProfile() { SetProfile(previous_); }
  ScopedProfile(const ScopedProfile&) = delete;
  ScopedProfile& operator=(const ScopedProfile&) = delete;
  MemoryProfile& Own() { return own_; }

 private:
  MemoryProfile own_;
  Profile* previous_;
};

}  // namespace platform
