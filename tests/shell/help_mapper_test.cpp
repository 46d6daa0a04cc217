/*
 * Checks how a help request becomes a page on the screen. The mapper turns a help number into a
 * key, looks the key up in helpindex.txt, and hands the page found to the host, falling back to
 * the contents page and then to a message. Each fixture test has a temporary help folder named in
 * the profile, and the pages it needs are written there before the mapper is asked. That order
 * matters because the index is read at the first request and then kept.
 */
#include "shell/help_mapper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/folders.h"
#include "support/scripted_fixture.h"

namespace fs = std::filesystem;

namespace {

class HelpMapperTest : public ScriptedHostTest {
 protected:
  HelpMapperTest() {
    std::string tmpl = (fs::temp_directory_path() / "ferrow-help-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer. The slash is
    // added because file names are appended to the folder as they are.
    folder_ = std::string(::mkdtemp(tmpl.data())) + "/";
    profile().WriteString("Settings", "HelpPath", folder_);
  }
  ~HelpMapperTest() override {
    // With an error code remove_all reports a failure to delete instead of throwing, and an
    // exception leaving a destructor would end the test program.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the "\r\n" in the index text as written. Opening also empties an existing
    // file, so a second Write replaces the first.
    std::ofstream out(folder_ + name, std::ios::binary);
    out << text;
  }
  std::string folder_;
};

}  // namespace

TEST(HelpMapperKey, EightUpperCaseHexDigits) {
  // 426 is 0x1AA, so the number is 0x201AA, padded with zeros to eight digits.
  EXPECT_EQ(HelpMapper::TopicKey(0x20000 + 426), "W000201AA.html");
  EXPECT_EQ(HelpMapper::TopicKey(0), "W00000000.html");
}

// Blanks are cut from the ends of a line but not around its comma, so "key , spaced value" keeps a
// blank on each side of the split. A line without a comma, or with nothing before it, is skipped.
// When a key comes twice the later line wins, which leaves three entries.
TEST_F(HelpMapperTest, IndexLinesAreTrimmedAndCheckedForAComma) {
  Write("helpindex.txt",
        "  W000201AA.html,blur.html \r\n"
        ",leading-comma.html\n"
        "no comma at all\n"
        "\n"
        "\tW00020001.html,first.html\n"
        "W00020001.html,second.html\n"
        "key , spaced value\n");
  HelpMapper m;
  EXPECT_EQ(m.PageFor(0x20000 + 426, HelpMapper::kContext), folder_ + "blur.html");
  EXPECT_EQ(m.PageFor(0x20001, HelpMapper::kContext), folder_ + "second.html");
  EXPECT_EQ(m.PageFor(0x20002, HelpMapper::kContext), folder_ + "W00020002.html") << "unlisted: the key itself";
  EXPECT_EQ(m.Index().size(), 3u);
  EXPECT_EQ(m.Index().at("key "), " spaced value");
  EXPECT_EQ(m.PageFor(0, HelpMapper::kFinder), folder_ + "helpfinder.html");
  EXPECT_EQ(m.PageFor(0, HelpMapper::kContents), folder_ + "index.html");
  // A command the mapper does not know gives this text in place of a path.
  EXPECT_EQ(m.PageFor(0, 3), "[[Unknown Help command 3]]");
}

TEST_F(HelpMapperTest, LongLinesArriveInPieces) {
  std::string longValue(1500, 'v');
  Write("helpindex.txt", "K," + longValue + "\nW00020001.html,x.html\n");
  HelpMapper m;
  // The answer is not used; the call only makes the mapper read its index.
  m.PageFor(0, 0);
  // The first 1022 characters form one line; the rest has no comma and is skipped.
  EXPECT_EQ(m.Index().at("K"), std::string(1020, 'v'));
  EXPECT_EQ(m.Index().at("W00020001.html"), "x.html");
}

TEST_F(HelpMapperTest, ShowTopicOpensAnExistingPage) {
  Write("helpindex.txt", "W000201AA.html,blur.html\n");
  Write("blur.html", "<html></html>");
  HelpMapper m;
  EXPECT_TRUE(m.ShowTopic(0x20000 + 426, HelpMapper::kContext));
  EXPECT_EQ(host().HelpPages(), (std::vector<std::string>{folder_ + "blur.html"}));
  EXPECT_TRUE(host().Messages().empty());
}

// A topic without a page (F1 outside a dialog, a help id the index lacks) opens the contents;
// only help that is not installed at all gives a message.
TEST_F(HelpMapperTest, ATopicWithoutAPageOpensTheContents) {
  // There is no index and no topic page here, only the contents page, so both requests end there
  // and still count as shown.
  Write("index.html", "<html></html>");
  HelpMapper m;
  EXPECT_TRUE(m.ShowTopic(0x20000 + 426, HelpMapper::kContext));
  EXPECT_TRUE(m.ShowTopic(0, HelpMapper::kContext));
  EXPECT_EQ(host().HelpPages(), (std::vector<std::string>{folder_ + "index.html", folder_ + "index.html"}));
  EXPECT_TRUE(host().Messages().empty());
  EXPECT_TRUE(m.Loaded()) << "a missing index still counts as loaded";
}

TEST_F(HelpMapperTest, HelpThatIsNotInstalledSaysSoOnce) {
  HelpMapper m;
  EXPECT_FALSE(m.ShowTopic(0x20000 + 426, HelpMapper::kContext));
  ASSERT_EQ(host().Messages().size(), 1u);
  // The message names the contents page that was looked for, which tells the user where the help
  // belongs.
  EXPECT_NE(host().Messages()[0].text.find(folder_ + "index.html"), std::string::npos);
  EXPECT_EQ(host().Messages()[0].text.find(".chm"), std::string::npos);
  EXPECT_TRUE(host().HelpPages().empty());
}

// A page that exists but that nothing can show: the user learns where it is.
TEST_F(HelpMapperTest, APageNothingCanShowIsNamedInAMessage) {
  Write("index.html", "<html></html>");
  // The host now refuses to show pages. ShowTopic still returns true, because the page was found
  // and the user was told its path.
  host().SetHelpPageResult(false);
  HelpMapper m;
  EXPECT_TRUE(m.ShowTopic(0, HelpMapper::kContents));
  ASSERT_EQ(host().Messages().size(), 1u);
  EXPECT_EQ(host().Messages()[0].text, "The help page cannot be shown here. It is " + folder_ + "index.html");
}

TEST_F(HelpMapperTest, IndexIsReadOnce) {
  Write("helpindex.txt", "W00020001.html,old.html\n");
  HelpMapper m;
  EXPECT_EQ(m.PageFor(0x20001, HelpMapper::kContext), folder_ + "old.html");
  // The file changes after the first lookup, and the mapper goes on answering from what it read
  // then.
  Write("helpindex.txt", "W00020001.html,new.html\n");
  EXPECT_EQ(m.PageFor(0x20001, HelpMapper::kContext), folder_ + "old.html");
}

TEST_F(HelpMapperTest, HelpFolderDefaultsToTheInstallFolder) {
  platform::MemoryProfile empty;
  // Hides the HelpPath that the fixture stored, so the default applies. It is declared after the
  // profile it uses and is therefore destroyed before it.
  platform::ScopedProfile scoped(empty);
  // The test program has no pages beside it.
  EXPECT_EQ(HelpMapper::DefaultHelpFolder(), GetInstallFolder() + "htmlhelp/");
}
