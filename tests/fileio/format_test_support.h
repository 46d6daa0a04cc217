// Shared by the format tests: a scripted host, a temporary folder, fixture paths and the
// handlers looked up by description.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/surf_map.h"
#include "fileio/file_io.h"
#include "fileio/height_formats.h"
#include "support/scripted_fixture.h"

class FormatTest : public ScriptedHostTest {
 protected:
  void SetUp() override {
    FileOperations::FileTypeManager::Destroy();
    dir_ = std::filesystem::temp_directory_path() /
           ("ferrow_format_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    ScriptedHostTest::TearDown();
    std::filesystem::remove_all(dir_);
  }

  static std::string Data(const std::string& rel) { return std::string(FERROW_TEST_DATA) + "/" + rel; }
  std::string Temp(const std::string& name) const { return (dir_ / name).string(); }

  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The lines of a text file written with Windows line ends; a line end without its carriage
  // return, or a last line without its line end, fails the test.
  static std::vector<std::string> CrlfLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "the last line has no CR LF";
      if (end == std::string::npos) break;
      lines.push_back(text.substr(start, end - start));
      EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "a line feed without carriage return";
      start = end + 2;
    }
    return lines;
  }

  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string p = Temp(name);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
  }

  static const FileOperations::FileIO& Handler(const std::string& description) {
    for (const FileOperations::FileIO* h : FileOperations::FileTypeManager::Instance().Handlers()) {
      FileTypeInfo info;
      h->GetInfo(info);
      if (info.Description == description) return *h;
    }
    ADD_FAILURE() << "no handler " << description;
    return *FileOperations::FileTypeManager::Instance().Handlers().front();
  }

  // Writers for the format tables: through the handler of that description, or as an MDR file
  // of that data type (0 float32, 1 uint16, 2 uint8).
  using SurfaceWriter = std::function<int(SurfMap&, const std::string&)>;
  static SurfaceWriter WriteWith(const char* description) {
    return [description](SurfMap& m, const std::string& p) { return Handler(description).Write(m, p, ""); };
  }
  static SurfaceWriter WriteMDRAs(int type) {
    return [type](SurfMap& m, const std::string& p) {
      FileOperations::MDRChoices c;
      c.dataType = type;
      return FileOperations::FileIOMDR::WriteMDR(m, p, c);
    };
  }

  // A sized surface with heights f(x, y).
  template <class F>
  static void Fill(SurfMap& s, int w, int h, F f) {
    ASSERT_EQ(s.SetSize(w, h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.GetRows()[y][x] = f(x, y);
    s.UpdateMinMax(false);
  }

  std::filesystem::path dir_;
};
