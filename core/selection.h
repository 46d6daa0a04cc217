// Selection: the 8-bit weight mask every surface owns beside its heights and texture.
//
// One byte per sample says how strongly an in-place change applies there: weight = byte / 255
// (the program multiplies by the float 0.003921569). Sample (x, y) is byte x of row y; row 0 is the
// south row and column 0 the west column, as in the surface. Rows are exactly width bytes, one
// after another in one zero-filled block owned by the mask.
//
// While the mask is active, in-place operations blend their results through it; while inactive
// they change every sample. "Previous active" remembers the flag before the last deselect, for
// Reselect.
//
// A mask holds 0 to 24999 samples per side. A surface larger than that has an EMPTY mask (no
// bytes; width and height read -1): it is never active, every read answers "nothing selected"
// (GetByte 0, GetWeight 0; the checked reads as for an inactive mask) and writes are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/zeroed_allocator.h"
#include "core/undo.h"

// Per-sample combine modes (only the low 4 bits count; any other value acts as Replace).
enum SelectionCombineMode : int {
  kSelectReplace = 0,
  kSelectAdd = 1,        // b + v, at most 255
  kSelectSubtract = 2,   // b - v, at least 0
  kSelectIntersect = 3,  // 255 when b >= 128 and v >= 128, else 0
  kSelectExclusive = 4,  // 255 when exactly one of b, v is >= 128, else 0
};

class VideoBuffer;

struct SelectionPoint {
  int x = 0;  // column
  int y = 0;  // row, 0 = south
};

class Selection : public Undo::Undoable {
 public:
  static constexpr int kMaxSide = 24999;
  // The float nearest 1/255: a byte's weight is byte x kWeightScale.
  static constexpr float kWeightScale = 0.003921569f;

  // The selection weighting of one in-place write of `value` over `old` at a sample whose byte
  // is `weight`: old + (weight k)(value - old) in float, the weight's product formed first.
  // SurfMap::SetSample and SurfMap::SetRowSamples store through it; nothing else repeats it.
  static float Weighted(float old, float value, uint8_t weight) {
    return old + float(weight) * kWeightScale * (value - old);
  }

  Selection() = default;
  Selection(int width, int height);
  Selection(const Selection& other);
  Selection& operator=(const Selection& other);
  ~Selection() override;

  // -1 when a side is negative, -2 when a side is above 24999, -3 when the bytes cannot be
  // allocated; the mask is unchanged in all three cases. Otherwise a new all-zero mask: previous
  // active = the old active flag, active = false; 0.
  int Create(int width, int height);
  // Releases the bytes (the mask becomes empty); the flags are kept.
  void Free();
  // A copy of the other's bytes, with both flags set to the other's active flag. An empty other
  // makes this mask empty. -3 when the bytes cannot be allocated (unchanged); else 0.
  int Assign(const Selection& other);

  bool IsEmpty() const { return width_ < 0; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Row table: row y begins at GetRows()[y]. Null for an empty mask.
  uint8_t** GetRows() { return IsEmpty() ? nullptr : rows_.data(); }
  const uint8_t* const* GetRows() const { return IsEmpty() ? nullptr : rows_.data(); }
  uint8_t* GetBits() { return bytes_.empty() ? nullptr : bytes_.data(); }

  // Unchecked reads: the caller keeps x, y inside. An empty mask answers 0.
  uint8_t GetByte(int x, int y) const { return rows_.empty() ? 0 : rows_[y][x]; }
  float GetWeight(int x, int y) const { return float(GetByte(x, y)) * kWeightScale; }
  // 0 / 1.0 when the mask is inactive or (x, y) lies outside; else the byte / weight.
  uint8_t GetByteChecked(int x, int y) const;
  float GetWeightChecked(int x, int y) const;

  // Nothing outside; else store, previous active = false, active = active or (value != 0).
  void SetByte(int x, int y, uint8_t value);
  // As SetByte with the weight * 255 truncated and clamped to 0..255.
  void SetWeight(int x, int y, float weight);
  void CombineAt(int x, int y, uint8_t value, int mode);
  void CombineWeightAt(int x, int y, float weight, int mode);

  bool IsActive() const { return active_ && !IsEmpty(); }
  bool WasActive() const { return previousActive_; }
  bool SetActive(bool flag);
  void Deactivate();
  bool AnyNonZero() const;
  // Both flags at once, for commands that derive them (the terrain selections).
  void SetFlags(bool active, bool previousActive) {
    active_ = active;
    previousActive_ = previousActive;
  }
  void UpdateActive();
  void Clear();
  void SelectAll();
  // b -> 255 - b; active when any new byte is at least 128; previous active = false.
  void Invert();
  void SelectColumn(int x, int mode);
  void SelectRow(int y, int mode);

  // Fills the polygon through the points (mask positions, row 0 south) with the weight `value`
  // (clamped to 0..1), feathered by `feather`, combined by `mode` (Add: max, Subtract: the
  // inside cut to 1 - value, Intersect and Exclusive on the 128 threshold, else Replace: outside
  // becomes 0). Nothing for fewer than 3 points or a mask narrower or lower than 2 samples.
  // Afterwards the mask is active.
  void FillPolygon(const std::vector<SelectionPoint>& points, float value, int mode, float feather);

  // ---- the Select menu's operations (core/select_ops.cpp) ----
  // While active: the Gaussian mask blur of every byte, then UpdateActive; while inactive only
  // previous active = false.
  void Feather(float sigma);
  // Every byte 255 when it is >= threshold, else 0; then UpdateActive.
  void Binarize(int threshold);
  // A band along the edge of the bytes >= 128: neighbourhood sums of 3 to 5 (edges clamped),
  // blurred by sigma 0.2 n and thresholded above 16; then UpdateActive. False without memory
  // (the mask is then unchanged).
  bool Border(int n);
  // Per sample: the test minimum <= h <= maximum (how 0, Between) or its opposite (how 1), with
  // code = how * 16 + operation; Replace 255 / 0, Add 255 / kept, Subtract kept / 0. Then
  // UpdateActive. Nothing when the surface is not the mask's size.
  void SelectHeightRange(const float* const* heights, int width, int height, int code, float minimum,
                         float maximum);
  void FlipVertical();
  void FlipHorizontal();
  // One random sample per cell of c x c set to a random byte below the intensity (Part of the
  // Render submenu; draws from platform::CrtRand).
  void RenderNoise(int cell, int intensity);
  // A picture as grey (0.59 G + 0.3 R + 0.11 B, rounded), resampled bilinearly (edges clamped)
  // when its size differs; mode Replace, Add (the brighter) or Subtract (the darker). 0, or -1
  // when the picture cannot be loaded (the mask is then unchanged).
  int LoadImage(const std::string& path, int mode);
  // The combining step of LoadImage with a picture already loaded (at least 2 x 2 pixels).
  void CombinePicture(const VideoBuffer& picture, int mode);
  // The bytes as a grey picture, the north row on top: PNG for a ".png" name, else a 32-bit BMP,
  // written atomically (an existing file is replaced only by a complete one). 0; -1 for a mask
  // narrower or lower than 2 samples; otherwise the writer's negative result.
  int SaveImage(const std::string& path) const;

  // ---- distances (generate/distance_transform.cpp) ----
  // When the grid has the mask's size: 1e20 where the byte is above the threshold, else 0.
  void InitDistanceGrid(float** grid, int threshold) const;
  // Every byte 255 within squared distance (n + 1)^2 of a non-zero byte (Expand), or 255 where the
  // nearest zero byte is at least that far (Contract), else 0; then UpdateActive. False without
  // memory (unchanged).
  bool Expand(int n);
  bool Contract(int n);
  // The distance of every sample to the nearest unselected one into the grid (the mask's size),
  // its largest value into maximum (when given), then UpdateActive. -1 when inactive (nothing
  // done), -2 without memory; 0.
  int DistanceField(float** grid, float* maximum);

  bool CreateUndoData(std::unique_ptr<Undo::UndoData>& out) override;
  bool RestoreUndoData(const Undo::UndoData& data) override;

 private:
  // The mask's bytes: a new mask costs nothing until its bytes are written.
  using Bytes = std::vector<uint8_t, core::ZeroedAllocator<uint8_t>>;
  void Adopt(Bytes&& bytes, int width, int height);
  static void CopyBytes(uint8_t* to, const uint8_t* from, size_t n);
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Bytes bytes_;
  std::vector<uint8_t*> rows_;
  int width_ = -1;
  int height_ = -1;
  bool active_ = false;
  bool previousActive_ = false;
};

// The object-level undo record of a mask: a full copy and the mask it came from (not owned).
class SelectionUndoData : public Undo::UndoData {
 public:
  SelectionUndoData(const Selection& copy, Selection* source) : copy_(copy), source_(source) {}
  bool IsValid() const override { return true; }
  bool Restore() override { return source_ && source_->RestoreUndoData(*this); }
  const Selection& GetCopy() const { return copy_; }

 private:
  Selection copy_;
  Selection* source_;
};

// The combine mode from the keyboard at the time of the call: Shift and Ctrl Intersect, Shift Add,
// Ctrl Subtract, neither Replace.
int GetCombineModeFromKeys();
