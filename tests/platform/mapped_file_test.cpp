/*
 * Checks MappedFile against temporary files whose bytes follow from their positions. Each test
 * writes a file, opens it and compares mapped bytes with PatternFile::Byte, so a window mapped at
 * the wrong place shows as a wrong value. The cases cover unaligned windows, ranges past the end,
 * failed opens, moves and released pages.
 */
#include "platform/mapped_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::MappedFile;

namespace {

// A file of `size` bytes whose byte i is (i * 7 + i / 251) & 0xff, so that misplaced windows show.
class PatternFile {
 public:
  explicit PatternFile(uint64_t size) {
    // mkstemp overwrites the X characters in place and creates the file, so path_ may only be
    // copied after the call.
    std::string tmpl = (fs::temp_directory_path() / "ferrow-map-XXXXXX").string();
    int fd = ::mkstemp(tmpl.data());
    path_ = tmpl;
    std::vector<uint8_t> bytes(size);
    for (uint64_t i = 0; i < size; ++i) bytes[i] = Byte(i);
    if (size) {
      EXPECT_EQ(::write(fd, bytes.data(), size), static_cast<ssize_t>(size));
    }
    ::close(fd);
  }
  ~PatternFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }
  // 7 * i alone repeats after 256 bytes and would make all pages look alike. The i / 251 term
  // breaks this: with 4096-byte pages, Byte(0) is 0 but Byte(4096) is (28672 + 16) & 0xff = 16.
  static uint8_t Byte(uint64_t i) { return static_cast<uint8_t>((i * 7 + i / 251) & 0xff); }

 private:
  std::string path_;
};

}  // namespace

TEST(MappedFile, WindowsAtAnyOffset) {
  const uint64_t page = MappedFile::PageSize();
  const uint64_t size = page * 3 + 123;
  PatternFile file(size);
  MappedFile m;
  ASSERT_TRUE(m.Open(file.Path())) << m.Error();
  EXPECT_EQ(m.Size(), size);
  // With 4096-byte pages, offset 4095 and length 4101 cover bytes 4095 to 8195, so that window
  // touches three pages.
  const uint64_t offsets[] = {0, 1, page - 1, page, page + 17, size - 1};
  for (uint64_t off : offsets) {
    uint64_t len = std::min<uint64_t>(size - off, page + 5);
    const uint8_t* p = m.MapWindow(off, len);
    ASSERT_NE(p, nullptr) << off;
    for (uint64_t i = 0; i < len; ++i) ASSERT_EQ(p[i], PatternFile::Byte(off + i)) << off << "+" << i;
  }
  const uint8_t* all = m.MapAll();
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all[size - 1], PatternFile::Byte(size - 1));
}

TEST(MappedFile, RangesPastTheEndAreRefused) {
  PatternFile file(1000);
  MappedFile m;
  ASSERT_TRUE(m.Open(file.Path()));
  EXPECT_NE(m.MapWindow(1000, 0), nullptr) << "an empty window at the end is fine";
  EXPECT_NE(m.MapWindow(999, 1), nullptr);
  EXPECT_EQ(m.MapWindow(999, 2), nullptr);
  EXPECT_FALSE(m.Error().empty());
  EXPECT_EQ(m.MapWindow(1001, 0), nullptr);
  EXPECT_EQ(m.MapWindow(5000, 10), nullptr);
  // Added in 64 bits, 10 + UINT64_MAX gives 9, which would pass a plain comparison with the size
  // of 1000.
  EXPECT_EQ(m.MapWindow(10, UINT64_MAX), nullptr) << "offset + length must not wrap";
  EXPECT_EQ(m.MapWindow(UINT64_MAX, 2), nullptr);
}

TEST(MappedFile, OpenFailuresAndEmptyFiles) {
  MappedFile m;
  EXPECT_FALSE(m.Open("/nonexistent/ferrow/file.bin"));
  EXPECT_FALSE(m.Error().empty());
  EXPECT_EQ(m.MapWindow(0, 1), nullptr);
  EXPECT_FALSE(m.Open(fs::temp_directory_path().string())) << "a folder is no file";
  PatternFile empty(0);
  ASSERT_TRUE(m.Open(empty.Path()));
  EXPECT_EQ(m.Size(), 0u);
  // An empty file opens successfully yet maps to null, so null from MapAll does not by itself mean
  // that the open failed.
  EXPECT_EQ(m.MapAll(), nullptr);
  EXPECT_EQ(m.MapWindow(0, 1), nullptr);
}

TEST(MappedFile, MovesAndCloses) {
  PatternFile file(64);
  MappedFile a;
  ASSERT_TRUE(a.Open(file.Path()));
  ASSERT_NE(a.MapWindow(10, 4), nullptr);
  MappedFile b = std::move(a);
  EXPECT_FALSE(a.IsOpen());
  EXPECT_TRUE(b.IsOpen());
  EXPECT_EQ(b.MapWindow(10, 1)[0], PatternFile::Byte(10));
  b.Close();
  EXPECT_FALSE(b.IsOpen());
  EXPECT_EQ(b.Size(), 0u);
}

// Pages given back after they were read stay readable: they come back from the file, and bytes
// outside the range (or in pages it only partly covers) are never dropped at all.
TEST(MappedFile, ReleasedPagesReadBackTheFile) {
  const uint64_t page = MappedFile::PageSize();
  const uint64_t size = 9 * page + 123;
  PatternFile file(size);
  MappedFile m;
  ASSERT_TRUE(m.Open(file.Path()));
  // The window starts at file byte 100, so p[i] is compared with Byte(i + 100) below.
  const uint8_t* p = m.MapWindow(100, size - 100);
  ASSERT_NE(p, nullptr);
  uint64_t sum = 0;
  for (uint64_t i = 0; i < size - 100; ++i) sum += p[i];
  // The ranges include a start and end in mid-page, a single byte, a tail beyond the file, a range
  // wholly outside it and a length that would overflow.
  for (auto [offset, length] : {std::pair<uint64_t, uint64_t>{0, size}, {page / 2, 3 * page}, {5 * page + 1, 1},
                                {size - 10, 1000}, {size + page, page}, {0, UINT64_MAX}})
    m.Release(offset, length);
  uint64_t again = 0;
  bool same = true;
  for (uint64_t i = 0; i < size - 100; ++i) {
    again += p[i];
    same = same && p[i] == PatternFile::Byte(i + 100);
  }
  EXPECT_TRUE(same);
  EXPECT_EQ(again, sum);
}
