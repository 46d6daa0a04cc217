/*
 * Picks one formula by operation number and keeps no state between calls.
 */
#include "core/combine.h"

#include <cmath>

float CombineValues(float oldValue, float newValue, unsigned op) {
  switch (op) {
    case 1: return oldValue + newValue;
    case 2: return oldValue - newValue;
    case 3: return oldValue * newValue;
    // A NaN divisor fails this comparison too, so the old value is kept.
    case 4: return std::fabs(newValue) > 1e-10 ? oldValue / newValue : oldValue;
    case 5: return oldValue >= newValue ? newValue : oldValue;
    case 6: return oldValue > newValue ? oldValue : newValue;
    default: return newValue;
  }
}
