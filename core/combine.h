// How a new value meets an old one: the combine operation shared by the painting tools and the
// operations that offer "Replace", "Add", "Subtract", "Multiply", "Divide", "Min", "Max".
// The numbers are the item data of the operation combo (FillOperationCombo).
#pragma once

#include <cmath>

enum class CombineOp : int { Replace = 0, Add = 1, Subtract = 2, Multiply = 3, Divide = 4, Min = 5, Max = 6 };

// Replace gives `newValue`, Add old + new, Subtract old - new, Multiply old x new, Divide old /
// new (a divisor within 1e-10 of zero keeps the old value), Min and Max the smaller and larger.
// Any other op acts as Replace.
// Inline, so that a row loop over one operation can be compiled with the choice made once.
inline float CombineValues(float oldValue, float newValue, unsigned op) {
  switch (op) {
    case 1: return oldValue + newValue;
    case 2: return oldValue - newValue;
    case 3: return oldValue * newValue;
    case 4: return std::fabs(newValue) > 1e-10 ? oldValue / newValue : oldValue;
    case 5: return oldValue >= newValue ? newValue : oldValue;
    case 6: return oldValue > newValue ? oldValue : newValue;
    default: return newValue;
  }
}
inline float CombineValues(float oldValue, float newValue, CombineOp op) {
  return CombineValues(oldValue, newValue, static_cast<unsigned>(op));
}
