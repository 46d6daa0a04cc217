// Colour adjustment of a whole texture: each channel c becomes
// bound((c + offset1) * scale + offset2, minimum, maximum), alpha untouched.
#pragma once

class VideoBuffer;

void AdjustTextureColorShift(VideoBuffer& texture, float offset1, float scale, float offset2, float minimum,
                             float maximum);
