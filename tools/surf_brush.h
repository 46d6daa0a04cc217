// The current paint brush: its size in samples (odd, at least 1) and its type word (0x1000 soft
// edge, 0x2000 round), as the main frame's size and shape commands change them.
//
// This holds only what the frame and the tool framework need; the brush tables, the stamp and the
// "Edit Paintbrush Settings" dialog belong to the painting tools and grow this class. One brush
// per process (GetCurrentBrush), made on first use.
#pragma once

#include <memory>

class SurfBrush {
 public:
  static constexpr int kSoftEdge = 0x1000;
  static constexpr int kRound = 0x2000;

  virtual ~SurfBrush() = default;

  int width = 11;
  int height = 11;
  float Bias = 0.5f;
  int Type = 0x3000;

  // Forces width and height odd and at least 1 and keeps Bias inside (0.0001, 0.9999). 0.
  virtual int Rebuild();
  // Runs the brush settings dialog on the brush: 1 after OK, 2 after Cancel. Until the settings
  // dialog exists this answers Cancel.
  virtual int Edit() { return 2; }
};

SurfBrush& GetCurrentBrush();
// Replaces the current brush (the painting tools install their full brush; tests a fresh one).
void SetCurrentBrush(std::unique_ptr<SurfBrush> brush);
void DeleteCurrentBrush();
