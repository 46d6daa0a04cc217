// Colour adjustment of a whole texture: each channel c becomes
// bound((c + offset1) * scale + offset2, minimum, maximum), of which the low byte of the truncated
// value is stored (a bound above 255 wraps); alpha becomes 0. With progress: "Shifting texture
// colors" with Cancel. 0, or -1 after a cancel.
#pragma once

class VideoBuffer;

int AdjustTextureColorShift(VideoBuffer& texture, float offset1, float scale, float offset2, float minimum,
                            float maximum, bool progress = false);
