/*
 * Ties the ids of the height arithmetic, blur, sharpen and convolution commands to the functions
 * that carry them out; the functions are only handed to the caller's table here, so no surface is
 * touched during registration.
 */
#include "filters/filter_commands.h"

#include "core/command_ids.h"
#include "core/command_table.h"
#include "filters/convolution_filters.h"
#include "filters/height_arithmetic_ops.h"

// The deterrace and geometry commands are not bound here: RegisterDeterraceCommands and
// RegisterGeometryCommands take a table for those.
void RegisterFilterCommands(DocCommandTable& t) {
  t.SetOperation(cmd::kCmdScale, RunScale);
  // A second id for the same function, so a change to RunScale reaches both commands.
  t.SetOperation(cmd::kCmdFerrowScale, RunScale);
  t.SetOperation(cmd::kCmdSpan, RunSpan);
  t.SetOperation(cmd::kCmdInverse, RunInverse);
  t.SetOperation(cmd::kCmdExponent, RunExponent);
  t.SetOperation(cmd::kCmdSetValue, RunSetValue);
  t.SetOperation(cmd::kCmdReplace, RunReplace);
  t.SetOperation(cmd::kCmdFlattenBlock, RunFlattenBlock);
  t.SetOperation(cmd::kCmdHeightClip, RunHeightClip);
  t.SetOperation(cmd::kCmdThreshold, RunThreshold);
  t.SetOperation(cmd::kCmdBlurSome, RunBlurSome);
  t.SetOperation(cmd::kCmdBlurMore, RunBlurMore);
  t.SetOperation(cmd::kCmdBlurLots, RunBlurLots);
  t.SetOperation(cmd::kCmdGaussianBlur, RunGaussianBlur);
  t.SetOperation(cmd::kCmdSharpenSome, RunSharpenSome);
  t.SetOperation(cmd::kCmdSharpenMore, RunSharpenMore);
  t.SetOperation(cmd::kCmdSharpenLots, RunSharpenLots);
  t.SetOperation(cmd::kCmdUnsharpMask, RunUnsharpMask);
  t.SetOperation(cmd::kCmdGeneralConvolution, RunGeneralConvolution);
}
