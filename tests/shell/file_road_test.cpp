// The roads on which a user can lose a file, end to end through the batch runner: open, the
// recent-file list, a drop, the command line, Save As, saving on close.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "batch/batch_runner.h"

namespace {

namespace fs = std::filesystem;

class FileRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ferrow_file_road_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Two height files of different sizes and a picture, made by the program itself.
    Run("new 8 8\nsave @/A.hf2\nnew 12 12\nsave @/B.hf2\ntexture @/photo.png\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the script with every '@' standing for the test's folder; the output, or the error
  // stream after a failed step.
  std::string Run(std::string script, int expectedStatus = 0) {
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at + dir_.string().size()))
      script.replace(at, 1, dir_.string());
    std::ostringstream out, err;
    EXPECT_EQ(ferrow::RunBatchScript(script, out, err), expectedStatus) << script << err.str();
    return out.str();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Bytes(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  fs::path dir_;
};

TEST_F(FileRoad, SavingAfterARecentFileWritesThatFileNotThePreviousOne) {
  const std::string a = Bytes("A.hf2"), b = Bytes("B.hf2");
  std::string out = Run(
      "open @/B.hf2\n"
      "open @/A.hf2\n"
      "recent 2\n"
      "run \"Hex Grid...\"\n"
      "close\n"
      "  answer Yes\n"
      "state\n");
  EXPECT_EQ(Bytes("A.hf2"), a) << "B's heights must not land in A";
  EXPECT_EQ(Bytes("B.hf2"), b) << "B saved again holds B's heights";
  EXPECT_NE(out.find("question: Save changes to " + Path("B.hf2") + "? -> Yes\nclosing: yes\npath: " + Path("B.hf2")),
            std::string::npos)
      << out;
}

TEST_F(FileRoad, APictureReadNeverBecomesTheFileSaveWrites) {
  // A photo taken as the texture, and pictures taken as heights by the reader of pictures that
  // writes nothing: closing with Yes asks for a name and leaves the picture alone.
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "images" / "grey.jpg", Path("photo.jpg"));
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "bmp" / "rgb24.bmp", Path("photo.bmp"));
  const char* opens[] = {"dialog-open @/photo.png \"PNG Texture\"", "dialog-open @/photo.jpg \"Color Image Texture\"",
                         "dialog-open @/photo.jpg", "drop @/photo.jpg", "dialog-open @/photo.bmp",
                         "open @/photo.png"};
  const std::string png = Bytes("photo.png"), jpg = Bytes("photo.jpg"), bmp = Bytes("photo.bmp");
  for (const char* open : opens) {
    std::string out = Run(std::string(open) + "\nrun \"Hex Grid...\"\nclose\n  answer Yes\n");
    EXPECT_EQ(Bytes("photo.png"), png) << open;
    EXPECT_EQ(Bytes("photo.jpg"), jpg) << open;
    EXPECT_EQ(Bytes("photo.bmp"), bmp) << open;
    EXPECT_NE(out.find("file dialog: Select File As -> cancelled\nclosing: no\n"), std::string::npos)
        << "a name is asked for, and cancelling it keeps the window\n" << out;
  }
}

TEST_F(FileRoad, OpeningEmptiesUndoAndSaveAsMovesTheDocumentsFile) {
  const std::string a = Bytes("A.hf2");
  std::string out = Run(
      "run \"Hex Grid...\"\n"
      "open @/A.hf2\n"
      "state\n"
      "saveas @/C.hf2 \"HF2 Surface\"\n"
      "run \"Hex Grid...\"\n"
      "close\n"
      "  answer Yes\n");
  EXPECT_NE(out.find("modified: 0 undo: 0\n"), std::string::npos) << "Undo cannot bring back the old heights\n" << out;
  EXPECT_NE(out.find("question: Save changes to " + Path("C.hf2") + "? -> Yes\nclosing: yes"), std::string::npos)
      << out;
  EXPECT_EQ(Bytes("A.hf2"), a);
}

TEST_F(FileRoad, SaveAsGivesTheNameTheFiltersExtensionAndWritesWhatTheNameSays) {
  struct Case {
    const char* typed;
    const char* filter;
    const char* written;
    const char* magic;
  };
  const Case cases[] = {
      {"hills_out", "HF2 Surface", "hills_out.hf2", "HF2"},
      {"saved.hf2", "PNG Surface", "saved.hf2", "HF2"},
      {"plain.png", "PNG Surface", "plain.png", "\x89PNG"},
      {"shot", "PNG Texture", "shot.png", "\x89PNG"},
  };
  for (const Case& c : cases) {
    std::string out = Run(std::string("saveas @/") + c.typed + " \"" + c.filter + "\"\n  answer No\nstate\n");
    EXPECT_TRUE(fs::exists(Path(c.written))) << c.typed << "\n" << out;
    EXPECT_EQ(Bytes(c.written).substr(0, std::string(c.magic).size()), c.magic) << c.typed;
    if (std::string(c.typed) != c.written) {
      EXPECT_FALSE(fs::exists(Path(c.typed))) << c.typed;
    }
  }
}

TEST_F(FileRoad, EdgesAfterAReadAreTheSameWhateverTheRoad) {
  const char* roads[] = {
      "start @/A.hf2\ninfo\n",
      "dialog-open @/A.hf2\ninfo\n",
      "dialog-open @/A.hf2 \"HF2 Surface\"\ninfo\n",
      "drop @/A.hf2\ninfo\n",
      "open @/A.hf2\nopen @/B.hf2\nrecent 2\ninfo\n",
  };
  for (const char* road : roads) {
    const std::string out = Run(road);
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "8 8 -1 1 1 -1 0 0\n") << road << "\n" << out;
  }
}

TEST_F(FileRoad, AFileNoHandlerClaimsByNameIsReadByItsFirstBytes) {
  fs::copy_file(Path("A.hf2"), Path("A.heights"));
  fs::copy_file(Path("B.hf2"), Path("B_no_extension"));
  std::string out = Run("open @/A.heights\ninfo\ndialog-open @/B_no_extension\ninfo\nstate\n");
  EXPECT_NE(out.find("8 8 -1 1 1 -1 0 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("12 12 -1 1 1 -1 0 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("path: " + Path("B_no_extension") + "\n"), std::string::npos) << out;
}

TEST_F(FileRoad, EveryFailedOpenShowsOneMessageAndKeepsTheDocument) {
  {
    std::ofstream(Path("text.png")) << "not a picture";
    std::ofstream(Path("short.hf2")) << "HF2";
    std::ofstream(Path("data.xyz")) << "1 2 3";
    std::ofstream(Path("noext")) << "1 2 3";
  }
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"gone.hf2", "Unable to open file\\n@/gone.hf2\\nThe file does not exist"},
      {"short.hf2", "Error Reading File\\n@/short.hf2\\nMay not be of type\\nHF2 Surface (*.hf2)"},
      {"text.png", "Error Reading File\\n@/text.png\\nMay not be of type\\n"},
      {"data.xyz", "Unrecognized extension in \"@/data.xyz\"."},
      {"noext", "\"@/noext\" does not have an extension"},
  };
  for (const Case& c : cases) {
    std::string expected = std::string("message: ") + c.message;
    expected.replace(expected.find('@'), 1, dir_.string());
    for (const std::string road : {"dialog-open", "drop", "start"}) {
      const std::string script = road == "start" ? "start @/" + std::string(c.name) + "\ninfo\n"
                                                 : road + " @/" + c.name + "\ninfo\n";
      std::string out = Run(script);
      EXPECT_EQ(Count(out, "message: "), 1) << road << " " << c.name << "\n" << out;
      EXPECT_NE(out.find(expected), std::string::npos) << road << " " << c.name << "\n" << out;
      EXPECT_NE(out.find("512 512 -1 1 1 -1 0 0\n"), std::string::npos) << "the start-up surface stays\n" << out;
    }
  }
}

// A reader that refuses a file says why after the Part's text, in the one message that names the
// file (never a message of its own before it).
TEST_F(FileRoad, ARefusedOpenSaysWhyInOneMessage) {
  const fs::path data(FERROW_TEST_DATA);
  fs::copy_file(data / "bmp" / "rgb24.bmp", Path("colour.bmp"));
  fs::copy_file(data / "hf2" / "bad-magic.hf2", Path("bad-magic.hf2"));
  fs::copy_file(data / "hf2" / "short-data.hfz", Path("short-data.hfz"));
  struct Case {
    const char* open;
    const char* message;
  };
  const Case cases[] = {
      {"dialog-open @/colour.bmp \"8-bit BMP Surface (8-bit)\"",
       "Error Reading File\\n@/colour.bmp\\nMay not be of type\\n8-bit BMP Surface (8-bit) (*.bmp)\\n"
       "Only 8-bit uncompressed BMP files supported\n"},
      {"open @/bad-magic.hf2",
       "Error Reading File\\n@/bad-magic.hf2\\nMay not be of type\\nHF2 Surface (*.hf2)\\n"
       "the file does not start with \"HF2\"\n"},
      {"open @/short-data.hfz",
       "Error Reading File\\n@/short-data.hfz\\nMay not be of type\\nHFZ Surface (*.hfz)\\ntile 15 of 15 is cut short\n"},
  };
  for (const Case& c : cases) {
    std::string expected = std::string("message: ") + c.message;
    expected.replace(expected.find('@'), 1, dir_.string());
    // "open" by name fails the script; the dialog's road does not.
    const bool byName = std::string(c.open).rfind("open ", 0) == 0;
    const std::string out = Run(std::string(c.open) + "\ninfo\n", byName ? 1 : 0);
    EXPECT_EQ(Count(out, "message: "), 1) << c.open << "\n" << out;
    EXPECT_NE(out.find(expected), std::string::npos) << c.open << "\n" << out;
  }
}

// Open with a filter that does not take the typed name's extension reads the file with the reader
// that claims it, as Save As writes what the name says; a name the filter takes keeps the filter.
TEST_F(FileRoad, ATypedExtensionOpensWithTheReaderThatClaimsIt) {
  fs::copy_file(fs::path(FERROW_TEST_DATA) / "bt" / "grid.bt", Path("grid.bt"));
  struct Case {
    const char* open;
    const char* info;
  };
  const Case cases[] = {
      {"dialog-open @/grid.bt \"Grayscale Image Surface\"", "5 4 10 12.5 42 40 "},
      {"dialog-open @/A.hf2 \"PNG Surface\"", "8 8 -1 1 1 -1 0 0\n"},
      {"dialog-open @/B.hf2 \"HF2 Surface\"", "12 12 -1 1 1 -1 0 0\n"},
  };
  for (const Case& c : cases) {
    const std::string out = Run(std::string(c.open) + "\ninfo\n");
    EXPECT_EQ(Count(out, "message: "), 0) << c.open << "\n" << out;
    EXPECT_NE(out.find(c.info), std::string::npos) << c.open << "\n" << out;
  }
  // The texture reader keeps a picture it takes: a PNG name with "Color Image Texture" is a
  // texture, not heights.
  const std::string out = Run("dialog-open @/photo.png \"Color Image Texture\"\nstate\n");
  EXPECT_EQ(Count(out, "message: "), 0) << out;
}

TEST_F(FileRoad, FailedWritesKeepTheOldFileAndSayWhy) {
  // A read-only target, a folder, a missing folder and a name no writer of heights takes are
  // refused with their reason; the old file stays byte for byte.
  fs::create_directories(Path("folder.hf2"));
  const std::string b = Bytes("B.hf2");
  fs::copy_file(Path("B.hf2"), Path("locked.hf2"));
  fs::permissions(Path("locked.hf2"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case {
    const char* name;
    const char* why;
  };
  for (const Case& c : {Case{"locked.hf2", "permission denied"}, Case{"folder.hf2", "is a folder"},
                        Case{"nowhere/x.hf2", "folder does not exist"},
                        Case{"no_extension", "No file type writes heights to files named like this"},
                        Case{"data.xyz", "No file type writes heights to files named like this"}}) {
    std::ostringstream out, err;
    const std::string script = "save " + Path(c.name) + "\n";
    EXPECT_EQ(ferrow::RunBatchScript(script, out, err), 1) << c.name;
    EXPECT_NE(out.str().find("message: Error Writing File\\n" + Path(c.name) + "\\n" + c.why), std::string::npos)
        << out.str();
  }
  EXPECT_EQ(Bytes("locked.hf2"), b);

  // A private file keeps its mode; a link is written through and stays a link, also one whose
  // target does not exist yet.
  fs::permissions(Path("B.hf2"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(Path("A.hf2"), Path("link.hf2"));
  fs::create_symlink(Path("new.hf2"), Path("dangling.hf2"));
  Run("new 5 5\nsave @/B.hf2\nsave @/link.hf2\nsave @/dangling.hf2\n");
  EXPECT_EQ(fs::status(Path("B.hf2")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_symlink(Path("link.hf2")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.hf2")));
  EXPECT_EQ(Bytes("A.hf2"), Bytes("B.hf2")) << "the link's target holds the new 5 x 5 heights";
  EXPECT_EQ(Bytes("new.hf2"), Bytes("B.hf2"));
}

}  // namespace
