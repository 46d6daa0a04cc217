#include "batch/batch_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Result {
  int status;
  std::string out, err;
};

Result RunScript(const std::string& script) {
  std::ostringstream out, err;
  int status = ferrow::RunBatchScript(script, out, err);
  return {status, out.str(), err.str()};
}

TEST(BatchRunner, RunsAShortScript) {
  auto dir = std::filesystem::temp_directory_path() / "ferrow_batch_test";
  std::filesystem::create_directories(dir);
  std::string heights = (dir / "h.raw").string();
  Result r = RunScript("info\n"
                 "new 64 32 -10 10 5 -5\n"
                 "info\n"
                 "run \"Find Min/Max...\"\n"
                 "heights " + heights + "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "512 512 -1 1 1 -1 0 0\n64 32 -10 10 5 -5 0 0\n");
  EXPECT_EQ(std::filesystem::file_size(heights), 64u * 32u * 4u);
  std::filesystem::remove_all(dir);
}

TEST(BatchRunner, FailedStepsEndTheScript) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"frobnicate\ninfo\n", "line 1: unknown step \"frobnicate\"\n"},
      {"run \"No Such Command...\"\n", "line 1: no command \"No Such Command...\"\n"},
      {"  sigma: = 2\n", "line 1: an answer line before any step\n"},
      {"undo\n", "line 1: nothing to undo\n"},
      {"new 10\n", "line 1: new W H [LEFT RIGHT TOP BOTTOM]\n"},
      {"run \"Preferences...\"\n  No Such Field = 3\n", nullptr},
  };
  for (const Case& c : cases) {
    Result r = RunScript(c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    if (c.error) {
      EXPECT_EQ(r.err, c.error) << c.script;
    }
    EXPECT_EQ(r.out.find("512 512"), std::string::npos) << "nothing runs after a failed step";
  }
}

TEST(BatchRunner, CancelAndUndoThroughTheCommandTable) {
  Result r = RunScript("new 8 8\n"
                 "run \"Preferences...\"\n"
                 "  cancel\n"
                 "info\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "8 8 -1 1 1 -1 0 0\n");
}

}  // namespace

namespace {

TEST(BatchRunner, QuestionAnswersOnAStepWithoutADialog) {
  auto dir = std::filesystem::temp_directory_path() / "ferrow_batch_answer";
  std::filesystem::create_directories(dir);
  std::string png = (dir / "a.png").string();
  std::ostringstream out, err;
  int rc = ferrow::RunBatchScript("new 16 16\nsave " + png + "\n  answer Yes\ninfo\n", out, err);
  EXPECT_EQ(rc, 0) << err.str();
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Every change of surface size gives the view's scroll bars the surface's range at the zoom, not
// only a zoom command (the client is 800 x 600).
TEST(BatchRunner, ScrollRangeFollowsEveryChangeOfSurfaceSize) {
  auto dir = std::filesystem::temp_directory_path() / "ferrow_batch_scroll";
  std::filesystem::create_directories(dir);
  const std::string big = (dir / "big.hf2").string();
  Result r = RunScript("new 1024 1024\n"
                       "view\n"
                       "save " + big + "\n"
                       "new 64 64\n"
                       "view\n"
                       "open " + big + "\n"
                       "view\n"
                       "run \"Zoom In 2X\"\n"
                       "view\n"
                       "new 100 900\n"
                       "view\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "zoom 1 scroll 0 0 of 224 424\n"
            "zoom 1 scroll 0 0 of 0 0\n"
            "zoom 1 scroll 0 0 of 224 424\n"
            "zoom 2 scroll 0 0 of 1248 1448\n"
            "zoom 2 scroll 0 0 of 0 1200\n");
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The settings table and the recent files are read at start from the profile file and written
// back at exit: a second start keeps what the first one chose (before, the second start wrote
// the defaults over them).
TEST(BatchRunner, SettingsAndRecentFilesSurviveTwoStarts) {
  auto dir = std::filesystem::temp_directory_path() / "ferrow_batch_profile";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string ini = (dir / "ferrow.ini").string(), file = (dir / "hills.hf2").string();
  std::ostringstream out1, err1;
  ASSERT_EQ(ferrow::RunBatchScript("new 32 32\nsave " + file + "\nopen " + file +
                                       "\nrun \"Preferences...\"\n  Display Mouse: = Deg, Min, Sec\n",
                                   out1, err1, ini),
            0)
      << err1.str();
  auto read = [&] {
    std::ifstream in(ini);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string first = read();
  ASSERT_NE(first.find(file), std::string::npos) << first;
  ASSERT_NE(first.find("DispPosn=2"), std::string::npos) << first;
  std::ostringstream out2, err2;
  ASSERT_EQ(ferrow::RunBatchScript("info\n", out2, err2, ini), 0) << err2.str();
  const std::string second = read();
  EXPECT_NE(second.find(file), std::string::npos) << "the recent files were lost:\n" << second;
  EXPECT_EQ(second, first);
  std::filesystem::remove_all(dir);
}

}  // namespace
