// Deterracing: quantised elevation data shows flat steps (terraces); every sample is replaced by
// the average, over pairs of opposite rays, of the linear interpolation between the heights where
// the two rays leave its terrace.
//
// A ray starts at the sample and steps through the grid in 12-bit fixed point (4096 to a sample)
// by (int(cos a 4095), int(sin a 4095)) for the angles a = 2 pi k / rays, wrapping around the east
// and west edges and reflected at the south and north edges (the row step is undone and turns
// back). It stops at the first sample B that differs from the start height t by more than epsilon,
// or after the height of the grid in steps; it gives the height max(B, t) and its step count.
//
// Every start of a row shares the steps of each ray (its positions are whole samples, so only the
// column it started in moves the pattern), and the reflections depend on the row alone: so a
// row's samples march together, eight at a time on processors that have AVX2, and the rows run in
// parallel. The heights are the sample-by-sample definition's, bit for bit.
#pragma once

class DocCommandTable;
struct DocContext;

// Writes the deterraced heights of z into o (both width x height rows; z unchanged). An odd ray
// count leaves its last ray out. Shows "Deterracing Surface" with the rows done; the cancel is
// polled between blocks of rows. 0; -1 after a cancel (the flag cleared, o incomplete); -2 for a
// ray count below 2 or without memory for the scratch rows.
int DeterraceSurface(const float* const* z, float** o, int width, int height, int rays, float epsilon);

// The profile's deterrace settings, section "Deterrace": "Epsilon" (1e-5 when it is missing or not
// a number; below 0 taken as 0, at which every change of height ends a terrace) and "Rays" (64
// when missing or not a number; truncated and kept within 2..1024).
struct DeterraceSettings {
  float epsilon = 1e-5f;
  int rays = 64;
};
DeterraceSettings ReadDeterraceSettings();

// Filter > Fill > "&Deterrace...": no dialog; undo "Deterrace"; the deterraced heights written
// back through the selection weighting.
void RunDeterrace(DocContext& context);
void RegisterDeterraceCommands(DocCommandTable& table);
