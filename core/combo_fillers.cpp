/*
 * Holds the combo texts and writes them, with a selection, into a dialog's state. Each list is
 * built on its first use and then shared by reference.
 */
#include "core/combo_fillers.h"

const std::vector<std::string>& OperationComboItems() {
  // The order must follow CombineOp, because the index is used as the operation's number.
  static const std::vector<std::string> items = {"Replace", "Add", "Subtract", "Multiply", "Divide", "Min", "Max"};
  return items;
}

const std::vector<std::string>& SelectionModeComboItems() {
  static const std::vector<std::string> items = {"Replace", "Add", "Subtract"};
  return items;
}

const std::vector<std::string>& FalloffComboItems() {
  static const std::vector<std::string> items = {"Linear", "Cosine"};
  return items;
}

namespace {

void FillCombo(platform::DialogState& state, int comboId, const std::vector<std::string>& items, int selected) {
  state.SetItems(comboId, items);
  // Checked before the list is indexed: with seven operations, 7 or -1 selects nothing and leaves
  // the text empty.
  bool valid = selected >= 0 && selected < static_cast<int>(items.size());
  state.SetState(comboId, valid ? selected : -1);
  state.SetText(comboId, valid ? items[static_cast<size_t>(selected)] : std::string());
}

}  // namespace

void FillOperationCombo(platform::DialogState& state, int comboId, int selected) {
  FillCombo(state, comboId, OperationComboItems(), selected);
}

void FillSelectionModeCombo(platform::DialogState& state, int comboId, int mode) {
  FillCombo(state, comboId, SelectionModeComboItems(), mode);
}

void FillFalloffCombo(platform::DialogState& state, int comboId) {
  state.SetItems(comboId, FalloffComboItems());
  // Set explicitly, so that a choice from an earlier fill does not remain.
  state.SetState(comboId, -1);
  state.SetText(comboId, {});
}
