/*
 * Lists, loads and saves brush definition files and keeps a combo box in step with the folder they
 * lie in. PresetCombo holds the current folder and name; Open takes both from the settings and has
 * to run before the other members rely on them. A chosen entry goes through Load, which parses the
 * file into BrushParms, while Save writes the block text back and refills the list.
 */
#include "tools/brush_presets.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/settings.h"
#include "core/tokenizer.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/dialog.h"
#include "platform/host.h"
#include "platform/paths.h"
#include "tools/surf_brush.h"

namespace brushpreset {
namespace {

// The cast matters because std::tolower is undefined for negative values, which a plain char can
// hold for non-ASCII bytes.
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The error_code overload does not throw; a path that cannot be checked counts as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

std::string Folder() { return GetSettingsString("PresetDir", GetContentFolder() + "BrushPresets/"); }
std::string Name() { return GetSettingsString("PresetName"); }

void Remember(const std::string& folder, const std::string& name) {
  WriteSettingsString("PresetDir", folder);
  WriteSettingsString("PresetName", name);
}

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // An empty folder means the current directory. An error ends the walk and keeps the names
  // gathered so far.
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool file = it->is_regular_file(ec) || it->is_symlink(ec);
    // The length test drops a file called just ".brs"; "Soft.BRS" is accepted because the ending
    // is lowered first.
    if (file && name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".brs") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  // Added after the sort so that the result is never empty, even for a folder that cannot be read.
  if (names.empty()) names.push_back(kNoPresets);
  return names;
}

// Matches by prefix, ignoring case, and the first hit wins: "soft" finds "Soft-2.brs" ahead of
// "Soft.brs" in a sorted list. An empty name would match every entry, hence the early -1.
int FindEntry(const std::vector<std::string>& entries, const std::string& name) {
  if (name.empty()) return -1;
  const std::string key = Lower(name);
  for (size_t i = 0; i < entries.size(); ++i)
    if (Lower(entries[i]).compare(0, key.size(), key) == 0) return int(i);
  return -1;
}

bool IsPlaceholder(const std::string& entry) { return entry.rfind("<<", 0) == 0; }

// Skips tokens up to the first Brush keyword, where ReadBlock takes over. `parms` is assigned only
// after that, so a file that fails to open or has no such keyword leaves the caller's brush as it
// was.
bool Load(const std::string& folder, const std::string& entry, BrushParms& parms) {
  const std::string path = platform::JoinPath(folder, entry);
  Parser::Tokenizer t;
  if (t.Open(path) != 0) {
    platform::AfxMessageBox("Error opening brush definition " + path);
    return false;
  }
  while (t.GetKind() != Parser::kEndOfInput && t.GetKind() != Parser::Kw::Brush) t.NextToken();
  if (t.GetKind() != Parser::Kw::Brush) {
    platform::AfxMessageBox("Error reading brush definition " + path);
    return false;
  }
  SurfBrush preset;
  preset.ReadBlock(t);
  parms = preset.Parms();
  return true;
}

bool ChooseFolder(std::string& folder) {
  std::optional<std::string> chosen = platform::GetHost().ChooseFolder(kFolderTitle, folder);
  if (!chosen || chosen->empty()) return false;
  folder = *chosen;
  return true;
}

// Without a name it proposes the first free number: if Untitled-1.brs and Untitled-2.brs exist,
// the result is Untitled-3.brs. The search stops at 99999, which is proposed unchecked.
std::string Proposal(const std::string& folder, const std::string& name) {
  if (!name.empty()) return platform::JoinPath(folder, name);
  int n = 1;
  for (; n < 99999; ++n)
    if (!Exists(platform::JoinPath(folder, platform::FormatC("Untitled-%d.brs", n)))) break;
  return platform::JoinPath(folder, platform::FormatC("Untitled-%d.brs", n));
}

// Returns the bare file name without its folder. A cancel and a failed write both give an empty
// string, but only the failure shows a message.
std::string Save(const std::string& folder, const std::string& name, const BrushParms& parms) {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Save brush settings file";
  request.initialPath = Proposal(folder, name);
  request.filters = {{"Brush Settings File (*.brs)", "*.brs"}, {"All Files (*.*)", "*.*"}};
  request.defaultExtension = "brs";
  request.overwritePrompt = true;
  const platform::FileDialogResult chosen = platform::GetHost().ChooseFile(request);
  if (!chosen.ok || chosen.path.empty()) return {};
  SurfBrush brush(parms);
  std::string error;
  if (!platform::WriteFileAtomically(chosen.path, brush.BlockText(), &error)) {
    platform::AfxMessageBox("Unable to save brush settings to " + chosen.path + "\n" + error,
                            platform::MessageButtons::Ok, platform::MessageIcon::Error);
    return {};
  }
  return std::filesystem::path(chosen.path).filename().string();
}

int PresetCombo::Open(platform::DialogState& state) {
  folder = Folder();
  name = Name();
  return Fill(state, name);
}

int PresetCombo::Fill(platform::DialogState& state, const std::string& select) const {
  std::vector<std::string> entries = List(folder);
  const int index = FindEntry(entries, select);
  // The text is copied out before `entries` is moved into the state. An index of -1 leaves the
  // text blank and nothing selected.
  state.SetText(controlId, index >= 0 ? entries[size_t(index)] : std::string());
  state.SetItems(controlId, std::move(entries));
  state.SetState(controlId, index);
  return index;
}

bool PresetCombo::LoadChosen(const platform::DialogState& state, BrushParms& parms) {
  const int index = state.State(controlId);
  const std::vector<std::string>& entries = state.Items(controlId);
  if (index < 0 || index >= int(entries.size())) return false;
  const std::string entry = entries[size_t(index)];
  // The placeholder is turned away before Load, which would otherwise report an error for a file
  // that does not exist. `name` changes only after a successful load.
  if (IsPlaceholder(entry) || !Load(folder, entry, parms)) return false;
  name = entry;
  return true;
}

bool PresetCombo::ChooseFolder(platform::DialogState& state) {
  if (!brushpreset::ChooseFolder(folder)) return false;
  // The old name belonged to the previous folder, so it is cleared before both are remembered, and
  // the refilled list starts with no selection.
  name.clear();
  Remember(folder, name);
  Fill(state, name);
  return true;
}

void PresetCombo::Save(platform::DialogState& state, const BrushParms& parms) {
  const std::string saved = brushpreset::Save(folder, name, parms);
  // Reading the folder again brings a newly saved file into the list; an empty result leaves the
  // combo untouched.
  if (!saved.empty()) Fill(state, saved);
}

}  // namespace brushpreset
