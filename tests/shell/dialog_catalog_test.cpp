// The catalogue of dialogs is complete: every class of the program that declares a dialog template
// id (whatever its base: a FieldDialog, a plain Dialog, a property page) has its template in it, so
// the help pages and the layout test cover every dialog.
#include "shell/dialog_catalog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout/layers_table.h"

namespace fs = std::filesystem;

namespace {

struct TemplateClass {
  std::string name;
  int templateId;
};

// The source without its comments and its string and character literals (raw ones too).
std::string Code(const std::string& s) {
  std::string out(s.size(), ' ');
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
      if (i < s.size()) out[i] = '\n';
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? s.size() : end + 1;
    } else if (s.compare(i, 2, "R\"") == 0 && (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) ||
                                                           s[i - 1] == '_'))) {
      // R"delimiter( ... )delimiter"
      const size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const size_t end = s.find(close, open);
      i = end == std::string::npos ? s.size() : end + close.size() - 1;
    } else if (s[i] == '"' || s[i] == '\'') {
      const char quote = s[i];
      for (++i; i < s.size() && s[i] != quote; ++i)
        if (s[i] == '\\') ++i;
    } else {
      out[i] = s[i];
    }
  }
  return out;
}

// Every class or struct whose own body declares kTemplateId = N, nested ones included.
std::vector<TemplateClass> TemplateClasses(const std::string& source) {
  const std::string code = Code(source);
  std::vector<std::string> tokens;
  for (size_t i = 0; i < code.size();) {
    const unsigned char c = static_cast<unsigned char>(code[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (std::isalnum(c) || c == '_') {
      size_t j = i;
      while (j < code.size() && (std::isalnum(static_cast<unsigned char>(code[j])) || code[j] == '_')) ++j;
      tokens.push_back(code.substr(i, j - i));
      i = j;
    } else {
      tokens.push_back(std::string(1, code[i]));
      ++i;
    }
  }
  struct Scope {
    std::string name;  // empty for a brace that opens no class
  };
  std::vector<Scope> scopes;
  std::string pending;  // a class head seen, its body not yet opened
  std::vector<TemplateClass> found;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    if ((t == "class" || t == "struct") && (i == 0 || tokens[i - 1] != "enum") && i + 2 < tokens.size()) {
      // A class head is "class Name" followed by a base list, "final" or the body; a template
      // parameter ("template <class T>") or an elaborated type ("struct tm*") is not.
      const std::string& next = tokens[i + 2];
      if (next == ":" || next == "{" || next == "final") pending = tokens[i + 1];
    } else if (t == ";") {
      pending.clear();
    } else if (t == "{") {
      scopes.push_back({pending});
      pending.clear();
    } else if (t == "}") {
      if (!scopes.empty()) scopes.pop_back();
    } else if (t == "kTemplateId" && i + 2 < tokens.size() && tokens[i + 1] == "=" &&
               std::isdigit(static_cast<unsigned char>(tokens[i + 2][0])) && !scopes.empty() &&
               !scopes.back().name.empty()) {
      found.push_back({scopes.back().name, std::stoi(tokens[i + 2])});
    }
  }
  return found;
}

TEST(DialogCatalog, FindsEveryClassThatDeclaresATemplateId) {
  const std::string source = R"(
    // class Commented : public platform::FieldDialog { static constexpr int kTemplateId = 1; };
    namespace ns {
    class Plain : public platform::Dialog {
     public:
      static constexpr int kTemplateId = 400;
    };
    class Fields final
        : public platform::FieldDialog,
          private Other {
     public:
      static constexpr int kTemplateId = 430;
      struct Page : public platform::Dialog {
        static constexpr int kTemplateId = 418;
        void F() { if (x) { y(); } }
      };
      int after = 0;
    };
    template <class T> void Make() { T t; }
    enum class Mode { kA, kB };
    struct NoDialog { int kTemplateIdLike = 3; };
    class Forward;
    const char* text = "class Quoted : public Dialog { kTemplateId = 2 }";
    const char* raw = R"x(class RawQuoted : public Dialog { "kTemplateId = 5" })x";
    }  // namespace ns
    class Late : public ns::Fields { static constexpr int kTemplateId = 1616; };
  )";
  std::vector<std::string> seen;
  for (const TemplateClass& c : TemplateClasses(source)) seen.push_back(c.name + " " + std::to_string(c.templateId));
  EXPECT_EQ(seen, (std::vector<std::string>{"Plain 400", "Fields 430", "Page 418", "Late 1616"}));
}

TEST(DialogCatalog, HoldsEveryDialogClassOfTheSources) {
  std::set<int> listed;
  for (const DialogCatalogEntry& e : DialogCatalog())
    for (const auto& t : e.templates()) listed.insert(t.id);

  const fs::path root = FERROW_SOURCE_DIR;
  const layout::Layers layers = layout::ReadLayers(root / "tests" / "layers.txt");
  for (const auto& p : layers.problems) ADD_FAILURE() << p;
  int classes = 0;
  for (const std::string& dir : layers.folders) {
    if (!fs::exists(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      for (const TemplateClass& c : TemplateClasses(text.str())) {
        ++classes;
        EXPECT_TRUE(listed.count(c.templateId))
            << c.name << " (template " << c.templateId << ", " << fs::relative(entry.path(), root).generic_string()
            << ") is not in shell/dialog_catalog.cpp";
      }
    }
  }
  EXPECT_GT(classes, 0) << "no dialog class found under " << root.string();
}

}  // namespace
