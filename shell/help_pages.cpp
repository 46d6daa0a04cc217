/*
 * Builds the HTML help as a map from file name to text and, in a second step, writes that map to a
 * folder. Menus become tables of commands and dialog templates become tables of fields. While
 * these pages are made, each command and dialog also leaves a topic entry, and these entries are
 * sorted at the end into the search page. The contents page and the index that the help mapper
 * reads grow in the same loops, so links, index and pages take their file names from the same
 * values.
 */
#include "shell/help_pages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "shell/dialog_catalog.h"
#include "shell/help_mapper.h"
#include "shell/menu_resource.h"

namespace {

using platform::ControlKind;
using platform::ControlSpec;

// Each input character is handled once, so an ampersand written here is not escaped again. Callers
// pass raw text and escape it just once, when it enters the HTML.
std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A menu or control text as it reads: no mnemonic marks, no shortcut.
std::string Plain(std::string_view text) {
  // "&Save\tCtrl+S" gives "Save". Of a doubled "&&" the first is kept and the second is dropped as
  // a mark before the next character, so "Cut && Fill" reads "Cut & Fill".
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
    out += text[i];
  }
  return out;
}

// The part after the first tab, which Plain cuts off; empty when the text has no tab.
std::string Shortcut(std::string_view text) {
  size_t tab = text.find('\t');
  return tab == std::string_view::npos ? std::string() : std::string(text.substr(tab + 1));
}

// Makes a file name part: lower-case letters and digits, with each run of other characters as one
// underscore and none at either end. "Map && &Grid..." gives "map_grid". A text with nothing
// usable gives "menu", so the name is never empty.
std::string Slug(std::string_view text) {
  std::string out;
  for (char c : Plain(text)) {
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (!out.empty() && out.back() != '_') out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? "menu" : out;
}

// Wraps a body in the common frame. The title is raw text and is escaped here, while the body must
// already be HTML. The two links at the top rely on MakeHelpPages adding index.html and
// helpfinder.html to the same set.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escape(title) +
         " - Ferrow Help</title>\n<style>body{font-family:sans-serif;max-width:48em;margin:1em auto;padding:0 1em}"
         "table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:2px 8px;text-align:left;vertical-align:top}"
         "</style>\n</head>\n<body>\n<p><a href=\"index.html\">Contents</a> | <a href=\"helpfinder.html\">Index</a></p>\n<h1>" +
         Escape(title) + "</h1>\n" + body + "</body>\n</html>\n";
}

std::string DialogFile(const platform::DialogTemplate& t) { return platform::FormatC("dialog_%d.html", t.id); }

// One line of the search page: raw text, escaped only when the list is written, and a link target
// that may end in a "#cmd" anchor.
struct Topic {
  std::string text, file;
};

// The commands of a popup as a table, then each popup inside it as a section of its own.
void MenuRows(const MenuItem& popup, const std::string& heading, const std::map<unsigned, std::string>& prompts,
              const std::string& file, std::string& body, std::vector<Topic>& topics) {
  std::string rows;
  // Popups are put aside and written after the table, because their own tables cannot stand
  // between its rows. The pointers stay good since the menu is not changed meanwhile.
  std::vector<const MenuItem*> subs;
  for (const MenuItem& item : popup.items) {
    if (item.kind == MenuItem::Kind::Popup) {
      subs.push_back(&item);
      rows += "<tr><td>" + Escape(Plain(item.text)) + "</td><td></td><td>A menu of its own, below.</td></tr>\n";
    } else if (item.kind == MenuItem::Kind::Command) {
      // A command without a prompt still gets its row, with an empty last cell.
      auto p = prompts.find(item.id);
      const std::string prompt = p == prompts.end() ? std::string() : PromptStatusText(p->second);
      // The command id makes the anchor, so the search page can link straight to the row: id 500
      // gives "cmd500".
      const std::string anchor = platform::FormatC("cmd%u", item.id);
      rows += "<tr id=\"" + anchor + "\"><td>" + Escape(Plain(item.text)) + "</td><td>" + Escape(Shortcut(item.text)) +
              "</td><td>" + Escape(prompt) + "</td></tr>\n";
      topics.push_back({Plain(item.text), file + "#" + anchor});
    }
  }
  // A popup with nothing but separators gets no empty table.
  if (!rows.empty())
    body += "<table>\n<tr><th>Command</th><th>Shortcut</th><th>What it does</th></tr>\n" + rows + "</table>\n";
  // The heading carries the whole path, such as "Filter > Smooth", because sections of every depth
  // use the same heading level. The recursion appends to the same body and topics.
  for (const MenuItem* sub : subs) {
    const std::string name = heading.empty() ? Plain(sub->text) : heading + " > " + Plain(sub->text);
    body += "<h2>" + Escape(name) + "</h2>\n";
    MenuRows(*sub, name, prompts, file, body, topics);
  }
}

std::string KindText(const ControlSpec& c) {
  switch (c.kind) {
    case ControlKind::Edit: return "a value you type";
    case ControlKind::Check: return "a check box";
    case ControlKind::Radio: return "an option";
    case ControlKind::Combo: return "a choice from a list";
    case ControlKind::ListBox: return "a list";
    case ControlKind::Slider: return "a slider";
    case ControlKind::Colour: return "a colour; click to choose it";
    case ControlKind::Button: return "a button";
    default: return {};
  }
}

// Kinds left out here get no row as a field; DialogBody handles groups and static texts before it
// asks.
bool IsListed(const ControlSpec& c) {
  return c.kind != ControlKind::Static && c.kind != ControlKind::Group && c.kind != ControlKind::Custom;
}

// The fields of a template as a table per group, labels taken as the dialog shows them (a static
// text names the field after it that has no label of its own; a short lower-case text after a
// field is its unit).
std::string DialogBody(const platform::DialogTemplate& t) {
  std::string body, rows, group;
  // Closes the current group by writing its heading, if it has one, and then the rows gathered so
  // far. It does not clear the group name; the caller sets the next one right after. Fields before
  // the first group come out without a heading.
  auto flush = [&] {
    if (!group.empty()) body += "<h3>" + Escape(Plain(group)) + "</h3>\n";
    if (!rows.empty()) body += "<table>\n<tr><th>Field</th><th>Kind</th><th>Details</th></tr>\n" + rows + "</table>\n";
    rows.clear();
  };
  const auto& cs = t.controls;
  for (size_t i = 0; i < cs.size(); ++i) {
    const ControlSpec& c = cs[i];
    if (c.kind == ControlKind::Group) {
      flush();
      group = c.label;
      continue;
    }
    if (c.kind == ControlKind::Static) {
      // Headings and explanations; a field's own label or unit is told with the field.
      if (platform::RoleOfStatic(t, i) == platform::StaticRole::Text && !c.label.empty())
        rows += "<tr><td colspan=\"3\">" + Escape(Plain(c.label)) + "</td></tr>\n";
      continue;
    }
    if (!IsListed(c)) continue;
    // These two are told in the closing sentence of the page instead.
    if (c.kind == ControlKind::Button && (c.id == platform::IDOK || c.id == platform::IDCANCEL)) continue;
    std::string label = c.label;
    // Only a static text directly before the field counts, and only when it has the caption role,
    // so a heading or the unit of the previous field is not taken for a label.
    if (label.empty() && i > 0 && cs[i - 1].kind == ControlKind::Static &&
        platform::RoleOfStatic(t, i - 1) == platform::StaticRole::Caption)
      label = cs[i - 1].label;
    // The tabs separate column titles. They must be replaced before Plain sees the label, as it
    // would cut the text at the first one: "Name\tSize" becomes "List (Name,Size)".
    if (c.kind == ControlKind::ListBox && label.find('\t') != std::string::npos) {
      std::string columns = label;
      std::replace(columns.begin(), columns.end(), '\t', ',');
      label = "List (" + columns + ")";
    }
    std::string details;
    if (c.kind == ControlKind::Button && c.id == platform::kHelpButtonId) details = "Opens this page.";
    if (c.kind == ControlKind::Button && c.id == platform::kPreviewButtonId)
      details = "Shows the result on the surface while the dialog stays open; Cancel takes it back.";
    // The choices replace any details set above, while the range and unit below are appended.
    if (!c.items.empty()) {
      details = "One of: ";
      for (size_t k = 0; k < c.items.size(); ++k) details += (k ? ", " : "") + c.items[k];
      details += ".";
    }
    // Equal limits mean that no range is told. Limits 0 and 100 add " From 0 to 100."
    if (c.min < c.max) details += platform::FormatC(" From %g to %g.", c.min, c.max);
    if (i + 1 < cs.size() && cs[i + 1].kind == ControlKind::Static &&
        platform::RoleOfStatic(t, i + 1) == platform::StaticRole::Unit)
      details += " In " + cs[i + 1].label + ".";
    rows += "<tr><td>" + Escape(Plain(label.empty() ? std::string("(unlabelled)") : label)) + "</td><td>" +
            Escape(KindText(c)) + "</td><td>" + Escape(details) + "</td></tr>\n";
  }
  // The last group has no group after it to trigger the flush.
  flush();
  // A window without OK (the Map Projection window) ends only by its Cancel button, whatever it
  // is called.
  auto button = [&t](int id) {
    // Finds a control by id but accepts it only if it is a button, so another kind of control with
    // that id does not count.
    const ControlSpec* c = t.Find(id);
    return c && c->kind == ControlKind::Button ? c : nullptr;
  };
  const ControlSpec* cancel = button(platform::IDCANCEL);
  if (!button(platform::IDOK) && cancel)
    body += "<p>" + Escape(Plain(cancel->label)) + " closes the window (Escape).</p>\n";
  else
    body += "<p>OK keeps the values (Enter), Cancel leaves everything as it was (Escape).</p>\n";
  return body;
}

}  // namespace

// Needs no resources or disk of its own: everything comes from the arguments. The menus' file
// names come from their titles, so these titles must differ after Slug.
std::map<std::string, std::string> MakeHelpPages(const MenuItem& menuBar, const std::map<unsigned, std::string>& prompts,
                                                 const std::vector<HelpDialog>& dialogs) {
  std::map<std::string, std::string> files;
  std::vector<Topic> topics;
  std::string contents = "<h2>Menus</h2>\n<ul>\n";
  for (const MenuItem& popup : menuBar.items) {
    // An entry of the bar that opens no popup has no page.
    if (!popup.IsPopup()) continue;
    const std::string file = "menu_" + Slug(popup.text) + ".html";
    std::string body;
    // The empty heading makes the paths of inner sections start at the submenu, as the page title
    // already names the menu.
    MenuRows(popup, "", prompts, file, body, topics);
    files[file] = Page(Plain(popup.text) + " menu", body);
    contents += "<li><a href=\"" + file + "\">" + Escape(Plain(popup.text)) + "</a></li>\n";
  }
  contents += "</ul>\n<h2>Dialogs</h2>\n<ul>\n";
  // Context number 0, without the base added, leads to the contents page.
  std::string index = HelpMapper::TopicKey(0) + ",index.html\n";
  for (const HelpDialog& d : dialogs) {
    for (const auto& t : d.pages) {
      // A help id of its own replaces the template id both in the context and in the file name.
      // Without one, template 1611 gives context 0x2064B and the line
      // "W0002064B.html,dialog_1611.html".
      const int context = d.helpId ? d.helpId : t.id;
      const std::string file = d.helpId ? platform::FormatC("help_%d.html", d.helpId) : DialogFile(t);
      // A template without a caption is listed under the dialog's name.
      const std::string title = t.caption.empty() ? d.name : Plain(t.caption);
      std::string body = d.pages.size() > 1 ? "<p>A page of " + Escape(d.name) + ".</p>\n" : std::string();
      files[file] = Page(title, body + DialogBody(t));
      contents += "<li><a href=\"" + file + "\">" + Escape(d.pages.size() > 1 ? d.name + ": " + title : title) +
                  "</a></li>\n";
      index += HelpMapper::TopicKey(HelpMapper::kContextBase + context) + "," + file + "\n";
      topics.push_back({title + " (dialog)", file});
    }
  }
  contents += "</ul>\n";
  files["index.html"] = Page("Ferrow Help", contents);
  // Sorts without regard to case. The casts are needed because tolower is undefined for negative
  // char values; entries with equal text may come in either order.
  std::sort(topics.begin(), topics.end(), [](const Topic& a, const Topic& b) {
    return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                        [](char x, char y) { return std::tolower((unsigned char)x) < std::tolower((unsigned char)y); });
  });
  std::string finder = "<ul>\n";
  // The targets are made of slugs and numbers, so only the text needs escaping.
  for (const Topic& t : topics) finder += "<li><a href=\"" + t.file + "\">" + Escape(t.text) + "</a></li>\n";
  files["helpfinder.html"] = Page("Index", finder + "</ul>\n");
  files["helpindex.txt"] = index;
  return files;
}

// The resources are loaded before the folder is touched, so a failure there leaves the disk as it
// was.
bool WriteHelpPages(const std::string& folder, std::string& error) {
  auto menu = LoadMenuResource(128, error);
  if (!menu) return false;
  auto strings = LoadStringTable(error);
  if (!strings) return false;
  std::vector<HelpDialog> dialogs;
  for (const DialogCatalogEntry& e : DialogCatalog()) dialogs.push_back({e.name, e.templates(), e.helpId});
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error code is tested and not the return value, which is also false when the folder already
  // exists.
  if (ec) {
    error = folder + ": " + ec.message();
    return false;
  }
  // Stops at the first file that fails; the pages written before it stay in the folder.
  for (const auto& [name, text] : MakeHelpPages(*menu, *strings, dialogs))
    if (!platform::WriteFileAtomically((std::filesystem::path(folder) / name).string(), text, &error)) return false;
  return true;
}
