// Fillers for the combo boxes that offer a combine operation, a selection mode or a falloff
// profile. An entry's index is its item data (a CombineOp, a selection combine mode or a
// FalloffMode).
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"

// "Replace", "Add", "Subtract", "Multiply", "Divide", "Min", "Max".
const std::vector<std::string>& OperationComboItems();
// "Replace", "Add", "Subtract": the selection's combine modes 0, 1, 2.
const std::vector<std::string>& SelectionModeComboItems();
// "Linear", "Cosine".
const std::vector<std::string>& FalloffComboItems();

// Refills the combo with the operations and selects `selected` (nothing when out of range).
void FillOperationCombo(platform::DialogState& state, int comboId, int selected);
// Refills the combo with the selection modes and selects the entry at `mode` (nothing when out of
// range).
void FillSelectionModeCombo(platform::DialogState& state, int comboId, int mode);
// Refills the combo with the falloff profiles and leaves nothing selected.
void FillFalloffCombo(platform::DialogState& state, int comboId);
