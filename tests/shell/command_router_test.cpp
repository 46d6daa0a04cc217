// The command road end to end: user commands first, then the table's rows on the document,
// texture-only commands with their undo step.
#include "shell/command_router.h"

#include <gtest/gtest.h>

#include "core/command_ids.h"
#include "core/surf_map.h"
#include "core/undo.h"
#include "shell/main_frame.h"
#include "shell/user_command.h"
#include "support/document_fixture.h"

namespace {

class CommandRouterTest : public DocumentViewTest {
 protected:
  // Gives each texel a colour that tells its place: (0, 0) is 0x010100 and (4, 3) is 0x050400, so
  // a pixel copied from the wrong spot cannot match by chance.
  void SetUp() override {
    OpenDocument(5, 4);
    router_.SetDocument(doc_.get());
    VideoBuffer& tex = texture();
    for (int y = 0; y < tex.GetHeight(); ++y)
      for (int x = 0; x < tex.GetWidth(); ++x) tex.SetPixel(x, y, uint32_t(0x010000 * (x + 1) + 0x0100 * (y + 1)));
    // Cleared after the filling, so that IsModified() in a test speaks of the command and not of
    // the setup.
    doc_->SetModifiedFlag(false);
  }
  VideoBuffer& texture() { return *doc_->GetSurface()->GetTexture(); }
  // The colour SetUp gave (x, y). The two formulas have to stay the same, because the tests
  // compare the changed texture with this and not with a saved copy.
  uint32_t Pixel(int x, int y) { return uint32_t(0x010000 * (x + 1) + 0x0100 * (y + 1)); }

  CommandRouter router_;
};

TEST_F(CommandRouterTest, EdgeCommandsChangeOnlyTheTextureBorderAndUndoAsATextureStep) {
  struct Case {
    unsigned id;
    const char* label;
    // The expected pixel at (x, y) of a 5 x 4 texture.
    std::function<uint32_t(int, int)> expect;
  };
  const int w = 5, h = 4;
  // Turns a border index into its neighbour one step inside: with n = 5, 0 becomes 1, 4 becomes 3
  // and 1 to 3 stay. A fluffed corner (4, 3) of the 5 x 4 texture therefore shows the colour of
  // (3, 2).
  auto inner = [&](int v, int n) { return v == 0 ? 1 : (v == n - 1 ? n - 2 : v); };
  const Case cases[] = {
      {cmd::kCmdClearEdges, "Clear Edges",
       [&](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 0u : Pixel(x, y); }},
      {cmd::kCmdFluffEdges, "Fluff Edges", [&](int x, int y) { return Pixel(inner(x, w), inner(y, h)); }},
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh document with the numbered texture
    doc_->GetSurface()->GetRows()[1][1] = 7.5f;
    ASSERT_TRUE(router_.Update(c.id).enabled) << c.label;
    ASSERT_TRUE(router_.Route(c.id)) << c.label;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(texture().GetPixel(x, y), c.expect(x, y)) << c.label << " " << x << "," << y;
    EXPECT_TRUE(doc_->IsModified()) << c.label;
    ASSERT_EQ(doc_->GetUndoList().GetCount(), 1) << c.label;
    EXPECT_EQ(doc_->GetUndoList().GetUndoName(), c.label);
    // GetKind() is asked of the map entry type, so a step of another type gives null here and the
    // test stops before using it.
    auto* entry = dynamic_cast<Undo::MapUndoBuffer*>(doc_->GetUndoList().GetCurrent());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetKind(), Undo::kTextureOnly);
    // The heights are not touched and the texture is not lit again (the pixels above say so).
    EXPECT_EQ(doc_->GetSurface()->GetRows()[1][1], 7.5f);
    doc_->OnEditUndo();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(texture().GetPixel(x, y), Pixel(x, y)) << c.label << " undone";
  }
}

struct CountingDefinition : UserCommand::BaseDefinition {
  explicit CountingDefinition(std::string name, std::string prompt) : name_(std::move(name)) {
    // Without this-> the parameter, which hides the base's member of the same name, would be
    // assigned to itself.
    this->prompt = std::move(prompt);
  }
  void GetName(std::string& name) const override { name = name_; }
  void Run(const UserCommand::RunArguments& args) override {
    ++runs;
    zeroed = args.a == 0 && args.b == 0 && args.c == 0;
  }
  std::string name_;
  int runs = 0;
  bool zeroed = false;
};

// Registers a definition in the program's registry for one test.
class ScopedDefinition {
 public:
  // The registry is given the definition's address, so the definition must be declared before this
  // guard; it is then destroyed after the guard has unregistered it.
  explicit ScopedDefinition(CountingDefinition& d) : d_(d) { UserCommand::Registry::Instance().Register(&d_); }
  ~ScopedDefinition() { UserCommand::Registry::Instance().Unregister(&d_); }
  // Finds the definition among the registry's entries by address and returns its command id, or 0
  // when it is not registered.
  unsigned Id() const {
    std::vector<UserCommand::RegistryEntry> entries;
    UserCommand::Registry::Instance().GetEntries(entries);
    for (const auto& e : entries)
      if (e.definition == &d_) return e.commandId;
    return 0;
  }

 private:
  CountingDefinition& d_;
};

TEST_F(CommandRouterTest, AUserCommandRunsWhenChosenAndGivesItsTooltip) {
  CountingDefinition def("Terrace", "Terraces the surface\nTerrace");
  ScopedDefinition scoped(def);
  const unsigned id = scoped.Id();
  ASSERT_GE(id, 40001u);
  EXPECT_TRUE(router_.Update(id).enabled);
  EXPECT_TRUE(router_.Route(id));
  EXPECT_EQ(def.runs, 1);
  EXPECT_TRUE(def.zeroed);
  std::string tip;
  EXPECT_TRUE(MainFrameWnd::GetUserToolTip(id, tip));
  EXPECT_EQ(tip, "Terrace");
  // An id no definition has gets no tooltip from the registry.
  EXPECT_FALSE(MainFrameWnd::GetUserToolTip(cmd::kCmdZoomIn, tip));
}

TEST_F(CommandRouterTest, UserTooltipsAreCutAndEmptyOnesAreNotAnswered) {
  struct Case {
    const char* name;
    std::string prompt;
    bool answered;
    std::string tip;
  };
  // The tooltip is what follows the first line break of the prompt: without one (A) or with
  // nothing after it (B) there is no answer, 100 characters are cut to 80 (C), and a second line
  // break stays in the tip (D).
  const Case cases[] = {
      {"A", "status only", false, ""},
      {"B", "status\n", false, ""},
      {"C", "status\n" + std::string(100, 'x'), true, std::string(80, 'x')},
      {"D", "s\ntip\nmore", true, "tip\nmore"},
  };
  for (const Case& c : cases) {
    CountingDefinition def(c.name, c.prompt);
    ScopedDefinition scoped(def);
    std::string tip;
    EXPECT_EQ(MainFrameWnd::GetUserToolTip(scoped.Id(), tip), c.answered) << c.name;
    if (c.answered) EXPECT_EQ(tip, c.tip) << c.name;
  }
}

TEST_F(CommandRouterTest, UnknownAndDisabledCommandsDoNotRun) {
  EXPECT_FALSE(router_.Route(12345));
  EXPECT_FALSE(router_.Update(12345).enabled);
  // Undo with nothing to undo is disabled.
  EXPECT_FALSE(router_.Route(cmd::kCmdEditUndo));
  // A row whose operation is not built yet.
  CommandTable table;
  // Declared without an operation in a table of its own, so the refusal does not depend on what
  // the program's table can do.
  table.DeclareRow(cmd::kCmdTARPEXTextures);
  CommandRouter router(table);
  router.SetDocument(doc_.get());
  EXPECT_FALSE(router.Update(cmd::kCmdTARPEXTextures).enabled);
  EXPECT_FALSE(router.Route(cmd::kCmdTARPEXTextures));
}

}  // namespace
