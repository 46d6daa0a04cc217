// The Filter menu's convolution and Gaussian commands: the box blurs and sharpening of three sizes,
// General Convolution with its kept kernel, Gaussian Blur and Unsharp Mask.
//
// Each runs through RunSurfaceChange (undo, a cancel or a failure giving the heights back) with
// progress and Cancel, and writes through the selection weighting. A convolution or unsharp mask
// without memory for its scratch grid tells the user, and changes nothing.
#pragma once

#include "core/value_dialogs.h"

struct DocContext;

void RunBlurSome(DocContext& context);
void RunBlurMore(DocContext& context);
void RunBlurLots(DocContext& context);
void RunSharpenSome(DocContext& context);
void RunSharpenMore(DocContext& context);
void RunSharpenLots(DocContext& context);
// "Convolution Kernel" edits the kept kernel (the identity of 7 at first); OK convolves with it.
void RunGeneralConvolution(DocContext& context);
// "Gaussian Blur" asks sigma (kept, 1 at first), limited to 0..100; the selection's weights blend
// the blur in when it is active.
void RunGaussianBlur(DocContext& context);
SingleValEntryDlg GaussianBlurDialog();
// "Unsharp Mask" asks the standard deviation (0..100) and the weighting in percent (0..400), kept
// (1 and 100 at first).
void RunUnsharpMask(DocContext& context);
DoubleValEntryDlg UnsharpMaskDialog();
