/*
 * Checks how the registry of user commands numbers its definitions, finds them by id or name,
 * refuses duplicates and turns their ">>" paths into nested popups. Definition is the stub the
 * tests register; the first one registered gets id 40001. A last test covers the plain text of
 * menu items.
 */
#include "shell/user_command.h"

#include <gtest/gtest.h>

namespace {

class Definition : public UserCommand::BaseDefinition {
 public:
  // The body reads name_, not name, because the argument has already been moved from. Name "a"
  // gives the prompt "Runs a", a newline, then "a".
  Definition(std::string name, std::string path, int level = 0) : name_(std::move(name)) {
    menuPath = std::move(path);
    access = UserCommand::SecurityDescriptor(level);
    prompt = "Runs " + name_ + "\n" + name_;
  }
  void GetName(std::string& name) const override { name = name_; }
  void Run(const UserCommand::RunArguments&) override { ++runs; }
  int runs = 0;

 private:
  std::string name_;
};

}  // namespace

TEST(UserCommandRegistry, EmptyRegistryFindsNothing) {
  UserCommand::Registry r;
  EXPECT_EQ(r.FindByCommand(40001), nullptr);
  EXPECT_EQ(r.FindByName("x"), nullptr);
  // Starts non-empty to show that a failed lookup clears the caller's string.
  std::string text = "stale";
  EXPECT_FALSE(r.GetPrompt(40001, text));
  EXPECT_EQ(text, "");
  MenuItem menu = MenuItem::Popup("bar");
  r.BuildMenu(menu, 100);
  EXPECT_TRUE(menu.items.empty());
}

TEST(UserCommandRegistry, IdsCountUpAndAreNeverReused) {
  UserCommand::Registry r;
  Definition a("a", "A"), b("b", "B"), c("c", "C");
  ASSERT_TRUE(r.Register(&a));
  ASSERT_TRUE(r.Register(&b));
  EXPECT_EQ(r.FindByCommand(40001), &a);
  EXPECT_EQ(r.FindByCommand(40002), &b);
  ASSERT_TRUE(r.Unregister(&a));
  EXPECT_EQ(r.FindByCommand(40001), nullptr);
  EXPECT_EQ(r.FindByCommand(40002), &b);
  ASSERT_TRUE(r.Register(&c));
  // c gets 40003 although 40001 is free again, so an old id cannot come to mean another command.
  EXPECT_EQ(r.FindByCommand(40003), &c);
  EXPECT_FALSE(r.Unregister(&a));
}

TEST(UserCommandRegistry, RefusesADuplicateName) {
  UserCommand::Registry r;
  Definition a("same", "A"), b("same", "B");
  EXPECT_TRUE(r.Register(&a));
  EXPECT_FALSE(r.Register(&b));
  EXPECT_EQ(r.FindByName("same"), &a);
  std::string prompt;
  EXPECT_TRUE(r.GetPrompt(40001, prompt));
  EXPECT_EQ(prompt, "Runs same\nsame");
}

TEST(UserCommandRegistry, BuildMenuCreatesAndReusesPopupsAndHonoursLevels) {
  UserCommand::Registry r;
  // Level 5 keeps "Secret" out of the menu built for level 1. The path ending in ">>" names a
  // popup and no item, so "Extras" comes out empty.
  Definition a("a", "Tools>>Terrain>>Carve"), b("b", "Tools>>Smooth"), hidden("h", "Tools>>Secret", 5),
      popupsOnly("p", "Extras>>");
  r.Register(&a);
  r.Register(&b);
  r.Register(&hidden);
  r.Register(&popupsOnly);
  MenuItem bar = MenuItem::Popup("bar");
  bar.items.push_back(MenuItem::Command("Tools", 1));  // same text but not a popup
  r.BuildMenu(bar, 1);
  // The plain "Tools" command, a new "Tools" popup beside it, and "Extras".
  ASSERT_EQ(bar.items.size(), 3u);
  const MenuItem& tools = bar.items[1];
  ASSERT_TRUE(tools.IsPopup());
  EXPECT_EQ(tools.text, "Tools");
  ASSERT_EQ(tools.items.size(), 2u);
  ASSERT_TRUE(tools.items[0].IsPopup());
  EXPECT_EQ(tools.items[0].text, "Terrain");
  ASSERT_EQ(tools.items[0].items.size(), 1u);
  EXPECT_EQ(tools.items[0].items[0].text, "Carve");
  EXPECT_EQ(tools.items[0].items[0].id, 40001u);
  EXPECT_EQ(tools.items[1].text, "Smooth");
  EXPECT_EQ(tools.items[1].id, 40002u);
  EXPECT_TRUE(bar.items[2].IsPopup());
  EXPECT_TRUE(bar.items[2].items.empty());
}

TEST(Menu, PlainTextDropsMnemonicAndShortcut) {
  // A single & and everything from the tab on are dropped; && stands for one literal &.
  EXPECT_EQ(MenuItem::Command("&Open...\tCtrl+O", 1).PlainText(), "Open...");
  EXPECT_EQ(MenuItem::Command("Salt && Pepper", 1).PlainText(), "Salt & Pepper");
}
