/*
 * These tests drive the atomic writer against a private scratch folder and then look at what the
 * disk holds: contents, mode bits and directory entries. Some go through the one-call
 * WriteFileAtomically, others through an AtomicFile object taken from Open, by way of its stream
 * or its temporary's name, to Commit or Discard. The state to watch is the injected commit
 * failure, which is static and so outlives a test unless it is reset. Several tests finish with a
 * listing of the folder, because a leftover temporary would not show in the target's bytes.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes running at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / ("ferrow_atomic_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crashed run may have left a folder of this name, since process ids are reused; ExpectOnly
    // would count its entries.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Zero clears the injected error, which would otherwise fail commits in whichever test runs
    // next in this process.
    platform::AtomicFile::FailCommitsForTesting(0);
    // Removing entries needs write and search permission on the folder itself, so the owner's bits
    // are put back before the deletion.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static unsigned Mode(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  // Nothing but the named entries is left in the folder (no stray temporaries).
  void ExpectOnly(std::initializer_list<std::string> names) const {
    // Membership alone would miss an absent file and the count alone would miss a wrong one. With
    // distinct names, the two checks together mean the sets are equal.
    size_t count = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
      ++count;
      EXPECT_NE(std::find(names.begin(), names.end(), e.path().filename().string()), names.end())
          << e.path();
    }
    EXPECT_EQ(count, names.size());
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, NewFileGetsTheUmaskMode) {
  // New files conventionally start from 0666, and 0666 with the bits of 027 cleared is 0640, the
  // mode expected below.
  const mode_t old = ::umask(027);
  std::string error;
  // This is an EXPECT, not an ASSERT: an early return here would skip restoring the process-wide
  // umask.
  EXPECT_TRUE(platform::WriteFileAtomically(Path("a.hf2"), "new", &error)) << error;
  ::umask(old);
  EXPECT_EQ(Read(Path("a.hf2")), "new");
  EXPECT_EQ(Mode(Path("a.hf2")), 0640u);
  ExpectOnly({"a.hf2"});
}

TEST_F(AtomicFileTest, ReplacingKeepsTheTargetsMode) {
  Write(Path("a.png"), "old");
  ::chmod(Path("a.png").c_str(), 0600);
  EXPECT_TRUE(platform::WriteFileAtomically(Path("a.png"), "newer"));
  EXPECT_EQ(Read(Path("a.png")), "newer");
  EXPECT_EQ(Mode(Path("a.png")), 0600u);
}

TEST_F(AtomicFileTest, TemporaryKeepsTheExtension) {
  platform::AtomicFile f;
  ASSERT_TRUE(f.Open(Path("map.hfz")));
  EXPECT_EQ(fs::path(f.TempPath()).extension(), ".hfz");
  EXPECT_EQ(fs::path(f.TempPath()).parent_path(), dir_);
}

TEST_F(AtomicFileTest, WritesThroughSymbolicLinks) {
  Write(Path("real.txt"), "old");
  // The link text is relative, so it resolves against the folder that holds the link, not the
  // working directory.
  fs::create_symlink("real.txt", dir_ / "link.txt");
  fs::create_symlink("missing.txt", dir_ / "dangling.txt");
  EXPECT_TRUE(platform::WriteFileAtomically(Path("link.txt"), "through"));
  EXPECT_TRUE(platform::WriteFileAtomically(Path("dangling.txt"), "created"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.txt"));
  EXPECT_EQ(Read(Path("real.txt")), "through");
  EXPECT_EQ(Read(Path("missing.txt")), "created");
}

TEST_F(AtomicFileTest, RefusedTargetsAreLeftAlone) {
  Write(Path("readonly.txt"), "keep");
  ::chmod(Path("readonly.txt").c_str(), 0444);
  fs::create_directory(dir_ / "folder");
  struct Case {
    std::string name;
    std::string error;
  } cases[] = {{"readonly.txt", "permission denied"}, {"folder", "is a folder"},
               {"nofolder/x.txt", "folder does not exist"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(Path(c.name), "x", &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  EXPECT_EQ(Read(Path("readonly.txt")), "keep");
  EXPECT_EQ(Mode(Path("readonly.txt")), 0444u);
  ExpectOnly({"readonly.txt", "folder"});
}

TEST_F(AtomicFileTest, FailedOrDiscardedWritesKeepTheOldFileByteForByte) {
  Write(Path("a.bmp"), "old bytes");
  // The error is injected at commit time, after the new bytes have been produced, which is the
  // last point where the old file could be damaged.
  platform::AtomicFile::FailCommitsForTesting(ENOSPC);
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(Path("a.bmp"), "new bytes", &error));
  EXPECT_EQ(error, "disk full");
  {
    platform::AtomicFile f;
    ASSERT_TRUE(f.Open(Path("a.bmp")));
    std::fputs("half", f.Stream());
  }  // never committed
  EXPECT_EQ(Read(Path("a.bmp")), "old bytes");
  ExpectOnly({"a.bmp"});
}

TEST_F(AtomicFileTest, WritersMayRewriteTheTemporaryByName) {
  platform::AtomicFile f;
  ASSERT_TRUE(f.Open(Path("a.hfz")));
  // This opens a second stream on the same path and truncates it. Nothing was written through f's
  // own stream, so Commit has no buffered bytes of its own to lay over "by name".
  Write(f.TempPath(), "by name");
  ASSERT_TRUE(f.Commit()) << f.Error();
  EXPECT_EQ(Read(Path("a.hfz")), "by name");
  ExpectOnly({"a.hfz"});
}

// A large file written with the writeback started as it goes commits whole, byte for byte; one
// discarded after its writeback began leaves the old file and no temporary.
TEST_F(AtomicFileTest, WritebackStartedAheadKeepsTheBytesAndTheAtomicity) {
  std::string chunk(1 << 20, '\0');
  // The first term repeats every 256 bytes and the second adds one per 4096-byte page, so page p
  // starts with byte p. The 256 pages of a chunk all differ, and swapped or lost pages show up.
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = char(i * 7 + i / 4096);
  const int chunks = 70;  // a little over two write-behind steps
  Write(Path("big.bin"), "old bytes");
  {
    platform::AtomicFile f;
    ASSERT_TRUE(f.Open(Path("big.bin")));
    for (int k = 0; k < chunks; ++k) {
      ASSERT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), f.Stream()), chunk.size());
      f.WriteBehind();
    }
    f.Discard();
  }
  EXPECT_EQ(Read(Path("big.bin")), "old bytes");
  ExpectOnly({"big.bin"});
  platform::AtomicFile f;
  ASSERT_TRUE(f.Open(Path("big.bin")));
  // Four bytes in front shift every chunk off its 1 MiB boundary. The finished file is 4 + 70 *
  // 1048576 = 73400324 bytes long.
  std::fputs("head", f.Stream());
  for (int k = 0; k < chunks; ++k) {
    ASSERT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), f.Stream()), chunk.size());
    f.WriteBehind();
  }
  ASSERT_TRUE(f.Commit()) << f.Error();
  const std::string back = Read(Path("big.bin"));
  ASSERT_EQ(back.size(), 4 + size_t(chunks) * chunk.size());
  EXPECT_EQ(back.substr(0, 4), "head");
  bool same = true;
  // Results are folded into one flag so that a mismatch does not print megabytes of binary data.
  for (int k = 0; k < chunks; ++k) same = same && back.compare(4 + size_t(k) * chunk.size(), chunk.size(), chunk) == 0;
  EXPECT_TRUE(same);
  ExpectOnly({"big.bin"});
}

}  // namespace
