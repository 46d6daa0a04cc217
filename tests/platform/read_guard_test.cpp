/*
 * Checks how files are opened for reading and how large memory requests and byte counts are
 * reported. A table wraps the different openers in one signature, so the same paths run through
 * each of them and must give the same refusal text. Some openers return the reason directly,
 * others leave it in a shared slot that TakeReadRefusal reads and empties. Tests clear that slot
 * first, so that an older reason is not mistaken for a new one.
 */
#include "platform/read_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/mapped_file.h"
#include "platform/picture_loader.h"
#include "platform/profile.h"

namespace {

namespace fs = std::filesystem;

class ReadGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("ferrow_read_guard_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Every way the platform opens a file for reading, each false on refusal with the reason.
const std::pair<const char*, std::function<bool(const std::string&, std::string*)>> kOpeners[] = {
    {"OpenForReading",
     [](const std::string& p, std::string* why) {
       const int fd = platform::OpenForReading(p, why);
       if (fd >= 0) ::close(fd);
       return fd >= 0;
     }},
    {"OpenStreamForReading",
     [](const std::string& p, std::string* why) {
       std::FILE* f = platform::OpenStreamForReading(p, "rb", why);
       if (f) std::fclose(f);
       return f != nullptr;
     }},
    {"ReadWholeFile",
     [](const std::string& p, std::string* why) {
       std::string text;
       return platform::ReadWholeFile(p, text, why);
     }},
    {"MappedFile",
     [](const std::string& p, std::string* why) {
       platform::MappedFile m;
       const bool ok = m.Open(p);
       *why = m.Error();
       return ok;
     }},
    {"LoadPictureFile",
     [](const std::string& p, std::string* why) {
       platform::Picture picture;
       // Only kPictureOpenFailed counts as a refusal here; a file that opens but does not decode
       // passes.
       const bool ok = platform::LoadPictureFile(p, picture) != platform::kPictureOpenFailed;
       *why = platform::TakeReadRefusal();
       return ok;
     }},
    {"IniProfile",
     [](const std::string& p, std::string* why) {
       platform::IniProfile profile(p);
       // Load also succeeds for a missing file, so false here means that something exists at the
       // path but was refused.
       const bool ok = profile.Load();
       *why = platform::TakeReadRefusal();
       return ok;
     }},
};

// A FIFO with no writer blocks an ordinary open for ever: the test would hang until ctest's
// timeout. Each opener returns at once and names what the path is.
TEST_F(ReadGuard, NonRegularFilesAreRefusedAtOnceByName) {
  const std::string fifo = Path("x.hf2");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = Path("folder.png");
  fs::create_directory(folder);
  // The full text is compared, so each opener must use the same wording and put the path first.
  const std::pair<std::string, std::string> cases[] = {
      {fifo, fifo + " is a FIFO, not a regular file"},
      {folder, folder + " is a folder, not a regular file"},
      {"/dev/null", "/dev/null is a device, not a regular file"},
  };
  for (const auto& [name, open] : kOpeners)
    for (const auto& [path, why] : cases) {
      platform::ClearReadRefusal();
      std::string error;
      EXPECT_FALSE(open(path, &error)) << name << " " << path;
      EXPECT_EQ(error, why) << name;
    }
}

TEST_F(ReadGuard, ARegularFileOpensBlockingAndReadsWhole) {
  const std::string path = Path("a.txt");
  // The unnamed stream is destroyed at the end of this statement, which writes the text out before
  // any opener reads it.
  std::ofstream(path) << "[S]\nk=v\n";
  for (const auto& [name, open] : kOpeners) {
    std::string error;
    EXPECT_TRUE(open(path, &error) || std::string(name) == "LoadPictureFile") << name << ": " << error;
  }
  const int fd = platform::OpenForReading(path);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads of a regular file must not return EAGAIN";
  // With FD_CLOEXEC set, a program started through exec does not inherit the descriptor.
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(fd);
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(path, text));
  EXPECT_EQ(text, "[S]\nk=v\n");
  std::string error;
  EXPECT_LT(platform::OpenForReading(Path("missing"), &error), 0);
  // rfind with position 0 tests for a prefix; the system's own reason after the colon is left
  // open.
  EXPECT_EQ(error.rfind("cannot open " + Path("missing") + ": ", 0), 0u) << error;
}

TEST(ReadGuardMemory, LargeRequestsAreComparedWithThePhysicalMemory) {
  const uint64_t physical = platform::PhysicalMemory();
  ASSERT_GT(physical, 0u);
  platform::ClearReadRefusal();
  // Neither request may leave a reason behind, which the empty TakeReadRefusal below confirms.
  EXPECT_TRUE(platform::CheckMemoryFor(platform::kLargeAllocation - 1));
  EXPECT_TRUE(platform::CheckMemoryFor(platform::kLargeAllocation));
  EXPECT_EQ(platform::TakeReadRefusal(), "");
  std::string why;
  // One byte more than the physical memory is enough for a refusal. The reason goes both to why
  // and to the shared slot.
  EXPECT_FALSE(platform::CheckMemoryFor(physical + 1, &why));
  EXPECT_EQ(why.rfind("needs " + platform::FormatBytes(physical + 1), 0), 0u) << why;
  EXPECT_TRUE(why.ends_with("; this machine has " + platform::FormatBytes(physical))) << why;
  EXPECT_EQ(platform::TakeReadRefusal(), why) << "kept for the file road";
  EXPECT_EQ(platform::TakeReadRefusal(), "") << "and then forgotten";
  EXPECT_FALSE(platform::CheckMemoryFor(UINT64_MAX)) << "no overflow in the comparison";
}

TEST(ReadGuardMemory, SizesAreWrittenInDecimalUnits) {
  // Units are powers of 1000 with at most one decimal: 65535 * 65535 * 4 is 17179344900 bytes,
  // shown as 17.2 GB. A zero decimal is dropped, as in 24 GB, and 1.05 GB rounds up to 1.1 GB.
  const std::pair<uint64_t, const char*> cases[] = {
      {uint64_t(65535) * 65535 * 4, "17.2 GB"}, {uint64_t(24) * 1000000000, "24 GB"},
      {300000000, "300 MB"},                    {uint64_t(250) * 1000000000, "250 GB"},
      {1050000000, "1.1 GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(platform::FormatBytes(bytes), text) << bytes;
}

}  // namespace
