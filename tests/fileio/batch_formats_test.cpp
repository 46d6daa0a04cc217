// ferrow-batch opens and saves through the registry by extension.
#include <filesystem>
#include <sstream>

#include "batch/batch_runner.h"
#include "format_test_support.h"

namespace {

TEST_F(FormatTest, BatchScriptSavesAndOpensEachFormat) {
  // The PNG writer's question (16 bits?) takes the scripted host's default answer, Yes.
  for (const char* name : {"x.png", "x.hf2", "x.hfz", "x.bmp"}) {
    const std::string path = Temp(name);
    std::ostringstream out, err;
    const int status =
        ferrow::RunBatchScript("new 16 8 -2 2 1 -1\nsave " + path + "\nnew 4 4\nopen " + path + "\ninfo\n", out, err);
    EXPECT_EQ(status, 0) << name << ": " << err.str();
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    // The file's size comes back (its edges are not in the file).
    const std::string text = out.str();
    ASSERT_GE(text.size(), 2u) << name;
    const size_t start = text.rfind('\n', text.size() - 2);
    EXPECT_EQ(text.substr(start == std::string::npos ? 0 : start + 1, 5), "16 8 ") << name << ": " << text;
  }
}

}  // namespace
