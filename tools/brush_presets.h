// Brush presets: ".brs" files of one "Brush" block each, kept in the preset folder and offered by
// the painting tools' option pane and by the brush settings dialog.
//
// The profile's "Settings" section remembers the folder ("PresetDir", by default the content
// folder's BrushPresets/) and the name of the preset last chosen ("PresetName").
#pragma once

#include <string>
#include <vector>

class BrushParms;
namespace platform {
class DialogState;
}

namespace brushpreset {

// The entry a folder without presets shows; choosing it does nothing.
inline constexpr const char* kNoPresets = "<< No Presets Defined >>";
inline constexpr const char* kFolderTitle = "Select Brush Presets Directory";

std::string Folder();
std::string Name();
// Writes both to the profile.
void Remember(const std::string& folder, const std::string& name);

// The names of the folder's files ending in ".brs" (in any case), sorted; kNoPresets alone when
// there are none.
std::vector<std::string> List(const std::string& folder);
// The first entry that begins with `name` (without regard to case), or -1 (also for an empty
// name: no preset chosen yet shows none as chosen).
int FindEntry(const std::vector<std::string>& entries, const std::string& name);
// True for the entries that name no file (kNoPresets).
bool IsPlaceholder(const std::string& entry);

// Reads the preset `entry` of the folder into `parms` (every field, the kernel and the strings).
// On failure shows "Error opening brush definition " or "Error reading brush definition " with
// the path and leaves `parms` alone; false then.
bool Load(const std::string& folder, const std::string& entry, BrushParms& parms);

// Asks for a folder ("Select Brush Presets Directory") starting at `folder`; true, with `folder`
// set, when one was chosen. A cancelled chooser leaves `folder` as it was.
bool ChooseFolder(std::string& folder);

// The file a save proposes: the folder's `name` when a preset name is known, else the first
// "Untitled-N.brs" (N from 1) not in the folder (99999 when all are).
std::string Proposal(const std::string& folder, const std::string& name);

// Asks where to save ("Save brush settings file", the proposal first) and writes the parameters'
// "Brush" block there, whole or not at all. A write that fails is reported with its reason. The
// name of the saved file (without its folder) is given back; empty when the user cancelled or
// the write failed.
std::string Save(const std::string& folder, const std::string& name, const BrushParms& parms);

// The presets combo of the painting pane and of the brush settings dialog: the folder, the preset
// last chosen and the combo's control, kept in step with the profile.
struct PresetCombo {
  explicit PresetCombo(int id) : controlId(id) {}

  // The folder and the name from the profile, then the combo filled.
  int Open(platform::DialogState& state);
  // The folder's presets into the combo with `select` chosen; the index chosen (-1 none).
  int Fill(platform::DialogState& state, const std::string& select) const;
  // The preset chosen in the combo read into `parms` (its name then the preset name); false for
  // the placeholder and for a preset that cannot be read (its message shown).
  bool LoadChosen(const platform::DialogState& state, BrushParms& parms);
  // The folder chooser: true when a folder was chosen (the name emptied, both written to the
  // profile, the combo filled again); a cancelled chooser changes nothing.
  bool ChooseFolder(platform::DialogState& state);
  // Save's question and write, then the combo filled with the saved preset chosen.
  void Save(platform::DialogState& state, const BrushParms& parms);

  int controlId;
  std::string folder, name;
};

}  // namespace brushpreset
