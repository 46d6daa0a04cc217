// Every kind of writer in the program on a full disk (the write failing at the platform seam):
// the old file stays byte for byte, nothing is left beside it and the reason reaches the user.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/select_ops.h"
#include "core/surf_map.h"
#include "core/video_buffer.h"
#include "fileio/file_io.h"
#include "platform/atomic_file.h"
#include "platform/profile.h"
#include "shading/color_list.h"
#include "shading/light_parms.h"
#include "shell/ferrow_doc.h"
#include "support/scripted_fixture.h"

namespace {

namespace fs = std::filesystem;

class AtomicWriters : public ScriptedHostTest {
 protected:
  void SetUp() override {
    // The process id keeps two test runs at the same time out of each other's directory. It is
    // emptied first because the test counts the entries in it.
    dir_ = fs::temp_directory_path() / ("ferrow_atomic_writers_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The forced failure is static state, so it is switched off here as well, in case an ASSERT
    // leaves the test before its own reset.
    platform::AtomicFile::FailCommitsForTesting(0);
    fs::remove_all(dir_);
    ScriptedHostTest::TearDown();
  }
  fs::path dir_;
};

// Reads in binary, so line ends are compared as they stand on disk. A file that cannot be opened
// gives an empty string.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AtomicWriters, AFullDiskLeavesTheOldFileAndSaysSo) {
  FerrowDoc::ResetFirstDocument();
  // The new document takes its size from the profile, so these values have to be written before
  // OnNewDocument.
  profile().WriteInt("Map", "XSize", 16);
  profile().WriteInt("Map", "YSize", 8);
  FerrowDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  SurfMap& surface = *doc.GetSurface();

  struct Case {
    const char* name;
    // Writes the file; true when the writer reported success.
    std::function<bool(const std::string&)> write;
    // Where the reason shows: the last message box, or the atomic write's last error.
    bool toldInAMessage;
  };
  const Case cases[] = {
      {"heights.hf2", [&](const std::string& p) { return doc.OnSaveDocument(p); }, true},
      {"texture.pcx",
       [&](const std::string& p) { return doc.ApplyWrite(FileOperations::WriteFile(surface, p)); }, true},
      {"settings.ini", [](const std::string& p) { return platform::IniProfile(p).Flush(); }, false},
      {"light.lgt", [](const std::string& p) { return LightParms().SaveFile(p) == 0; }, false},
      {"colours.txt", [](const std::string& p) { return ColorListEditDlg().Save(p) == 0; }, true},
      {"image.bmp", [&](const std::string& p) { return surface.GetTexture()->SaveImage(p) == 0; }, false},
      {"selection.bmp",
       [&](const std::string& p) {
         // Each call queues its own file name, because the command asks for one every time. The
         // command's result is not used here, so success is read from the message count staying
         // the same.
         host().QueueFile(p);
         const size_t shown = host().Messages().size();
         RunSaveSelection(doc.GetContext());
         return host().Messages().size() == shown;
       },
       true},
  };
  for (const Case& c : cases) {
    const fs::path path = dir_ / c.name;
    std::ofstream(path, std::ios::binary) << "the old file\n";
    // The first write must succeed and replace the placeholder text. Without that, a writer that
    // never touches the file would pass the check that the old bytes survive.
    ASSERT_TRUE(c.write(path.string())) << c.name << ": the writer works";
    const std::string old = Bytes(path);
    ASSERT_NE(old, "the old file\n") << c.name;

    const size_t messages = host().Messages().size();
    // Clears the reason left by an earlier case, so that "disk full" can come from this write
    // alone.
    platform::AtomicFile::ClearLastError();
    // Makes one commit fail with the error for a full disk.
    platform::AtomicFile::FailCommitsForTesting(ENOSPC, 1);
    EXPECT_FALSE(c.write(path.string())) << c.name;
    platform::AtomicFile::FailCommitsForTesting(0);
    EXPECT_EQ(Bytes(path), old) << c.name;
    if (c.toldInAMessage) {
      // Exactly one new message is expected: a failure told twice would fail here just like one
      // not told at all.
      ASSERT_EQ(host().Messages().size(), messages + 1) << c.name;
      EXPECT_NE(host().Messages().back().text.find("\ndisk full"), std::string::npos) << host().Messages().back().text;
    } else {
      EXPECT_EQ(platform::AtomicFile::LastError(), "disk full") << c.name;
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    // The cases share the directory and leave their files in it, so the count grows with the
    // position of the case: the third one expects 3 entries. One more would be a leftover
    // temporary file.
    EXPECT_EQ(entries, int(&c - cases) + 1) << c.name << ": no temporary left behind";
  }
}

}  // namespace
