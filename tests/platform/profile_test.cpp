/*
 * Checks that profiles store text values, convert them to integers and survive a trip through an
 * INI file. Values written to one IniProfile are flushed and loaded into a second, then the maps
 * and the file bytes are compared. Other tests make Flush fail and check that the old file is
 * intact with nothing left beside it. Some tests change process-wide state, such as the file size
 * limit and environment variables, and put it back before they end.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using platform::IniProfile;
using platform::MemoryProfile;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "ferrow-profile-XXXXXX").string();
    // mkdtemp fills in the X characters and returns a pointer into tmpl, which path_ copies before
    // tmpl goes away.
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // A test may leave the folder read-only, and its entries could not be deleted then. The error
    // code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

size_t EntriesIn(const fs::path& folder) {
  size_t n = 0;
  for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

}  // namespace

TEST(Profile, IntegersFromText) {
  MemoryProfile p;
  p.WriteString("S", "a", "42");
  p.WriteString("S", "b", " -7 ");
  // Blanks around a number are accepted, but trailing text makes the whole value invalid: "4x"
  // gives the default 1, not 4.
  p.WriteString("S", "c", "4x");
  p.WriteInt("S", "d", -12);
  EXPECT_EQ(p.GetInt("S", "a", 1), 42);
  EXPECT_EQ(p.GetInt("S", "b", 1), -7);
  EXPECT_EQ(p.GetInt("S", "c", 1), 1);
  EXPECT_EQ(p.GetInt("S", "missing", 9), 9);
  EXPECT_EQ(p.GetString("S", "d"), "-12");
  EXPECT_TRUE(p.Has("S", "a"));
  EXPECT_FALSE(p.Has("T", "a"));
  EXPECT_EQ(p.GetString("T", "a", "dflt"), "dflt");
}

TEST(IniProfile, RoundTripKeepsSectionsKeysAndAnyValue) {
  TempFolder tmp;
  // Neither parent folder exists yet, so Flush has to create both.
  fs::path file = tmp.Path() / "nested" / "deeper" / "ferrow.ini";
  IniProfile out(file.string());
  // Each value holds something a bare key=value line could lose or misread. The length 10 for
  // Controls takes in the string's terminating zero: 8 characters of text, the byte 1 and then a
  // zero byte.
  const std::pair<std::string, std::string> values[] = {
      {"ImportRootPath", "E:\\"},
      {"Spaces", "  leading and trailing  "},
      {"Lines", "one\ntwo\r\nthree"},
      {"Quote", "\"quoted\" text"},
      {"Equals", "a=b=c"},
      {"Empty", ""},
      {"Hash", "#not a comment"},
      {"Controls", std::string("tab\there\x01", 10)},
      {"Utf8", "H\xC3\xB6he"},
  };
  for (const auto& [k, v] : values) out.WriteString("Data\\Import", k, v);
  out.WriteString("Data\\", "DispPosn", "1");
  // These keys contain or begin with characters that otherwise mark a separator, a section or a
  // comment.
  out.WriteString("Settings", "key with = sign", "x");
  out.WriteString("Settings", "[odd", "y");
  out.WriteString("Settings", ";semi", "z");
  ASSERT_TRUE(out.Flush());
  EXPECT_EQ(EntriesIn(file.parent_path()), 1u) << "no temporary file is left";

  IniProfile in(file.string());
  ASSERT_TRUE(in.Load());
  EXPECT_EQ(in.Values(), out.Values());
  // The plain values stay readable in the file.
  std::string text = ReadFile(file);
  EXPECT_NE(text.find("[Data\\Import]\n"), std::string::npos);
  EXPECT_NE(text.find("ImportRootPath=E:\\\n"), std::string::npos);
  EXPECT_NE(text.find("[Data\\]\n"), std::string::npos);
  // Writing what was read gives the same bytes.
  ASSERT_TRUE(in.Flush());
  EXPECT_EQ(ReadFile(file), text);
}

TEST(IniProfile, MissingFileIsAnEmptyProfile) {
  TempFolder tmp;
  IniProfile p((tmp.Path() / "none.ini").string());
  EXPECT_TRUE(p.Load());
  EXPECT_TRUE(p.Values().empty());
}

TEST(IniProfile, GarbageLinesAreIgnored) {
  IniProfile p("/nonexistent/ferrow.ini");
  // Parse works on the text alone, so the path need not exist. "[Broken" has no closing bracket
  // and opens no section, which is why YSize still lands in Map.
  p.Parse(std::string("no section=lost\r\n[Map]\r\nXSize=1024\r\n garbage line\r\n=novalue\r\n"
                      "; comment=1\r\n[Broken\r\nYSize = 300 \r\n\"unterminated=1\r\nq=\"bad\\x4\"\r\n"
                      "\x01\xff\xfe\r\n[\"\\q\"]\r\nk=v"));
  EXPECT_EQ(p.GetString("Map", "XSize"), "1024");
  EXPECT_EQ(p.GetString("Map", "YSize"), "300");
  EXPECT_FALSE(p.Has("", "no section"));
  EXPECT_FALSE(p.Has("Map", "q"));
  // The quoted section name holds an unknown escape, \q, which is read as the plain letter q.
  EXPECT_EQ(p.GetString("q", "k"), "v");
  EXPECT_EQ(p.Values().count("Map"), 1u);
}

TEST(IniProfile, FailedWriteKeepsTheOldFile) {
  TempFolder tmp;
  fs::path file = tmp.Path() / "ferrow.ini";
  WriteFile(file, "[Map]\nXSize=512\n");
  IniProfile p(file.string());
  ASSERT_TRUE(p.Load());
  // At 64 KiB this value cannot fit under the 1 KiB limit set below.
  p.WriteString("Map", "Big", std::string(64 * 1024, 'x'));

  // Files may not grow beyond 1 KiB while the profile is written (this binds root too).
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the old one can be restored without privileges.
  small.rlim_cur = 1024;
  // The default action of SIGXFSZ ends the process. When it is ignored, the write past the limit
  // fails with an error that Flush can report.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool flushed = p.Flush();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);

  EXPECT_FALSE(flushed);
  EXPECT_EQ(ReadFile(file), "[Map]\nXSize=512\n");
  EXPECT_EQ(EntriesIn(tmp.Path()), 1u) << "the temporary file is removed";
}

TEST(IniProfile, ReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempFolder tmp;
  fs::path file = tmp.Path() / "ferrow.ini";
  WriteFile(file, "[Map]\nXSize=512\n");
  IniProfile p(file.string());
  ASSERT_TRUE(p.Load());
  p.WriteString("Map", "XSize", "1024");
  // Without write permission no file can be created or renamed in the folder, while read and
  // execute still let the checks below look inside.
  fs::permissions(tmp.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(p.Flush());
  fs::permissions(tmp.Path(), fs::perms::owner_all);
  EXPECT_EQ(ReadFile(file), "[Map]\nXSize=512\n");
  EXPECT_EQ(EntriesIn(tmp.Path()), 1u);
}

TEST(IniProfile, FolderThatCannotBeMadeFails) {
  TempFolder tmp;
  WriteFile(tmp.Path() / "plain", "a file, not a folder");
  // The parent of this path is a regular file, so no folder can be made there.
  IniProfile p((tmp.Path() / "plain" / "ferrow.ini").string());
  p.WriteString("A", "b", "c");
  EXPECT_FALSE(p.Flush());
}

TEST(IniProfile, DefaultPathFollowsXdgConfigHome) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  std::string keep = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/cfg/Home", 1);
  EXPECT_EQ(IniProfile::DefaultPath(), "/cfg/Home/ferrow/ferrow.ini");
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  EXPECT_EQ(IniProfile::DefaultPath(), std::string(home ? home : ".") + "/.config/ferrow/ferrow.ini");
  if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

TEST(Profile, ScopedProfileInstallsAndRestores) {
  platform::Profile* before = &platform::GetProfile();
  {
    platform::ScopedProfile scoped;
    EXPECT_EQ(&platform::GetProfile(), &scoped.Own());
    platform::GetProfile().WriteString("A", "b", "c");
    EXPECT_EQ(scoped.Own().GetString("A", "b"), "c");
  }
  EXPECT_EQ(&platform::GetProfile(), before);
}
