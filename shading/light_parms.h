// The document's shading parameters and the engine that turns heights into the texture.
//
// The document owns one LightParms; before shading it is pointed at the surface and the texture
// to colour (SetSurface, SetTexture). Prepare derives what Shade needs from the parameters and
// the surface's range. Shade colours an inclusive rectangle of samples (rows from the bottom).
#pragma once

class SurfMap;
class VideoBuffer;

class LightParms {
 public:
  LightParms() = default;
  virtual ~LightParms() = default;

  void SetSurface(SurfMap* surface) { surface_ = surface; }
  void SetTexture(VideoBuffer* texture) { texture_ = texture; }
  SurfMap* GetSurface() const { return surface_; }
  VideoBuffer* GetTexture() const { return texture_; }

  void Prepare();
  // Colours the samples x0..x1, y0..y1 (inclusive, clipped to the surface); 0, or -1 when
  // cancelled.
  int Shade(int x0, int y0, int x1, int y1, bool progress);

 private:
  SurfMap* surface_ = nullptr;
  VideoBuffer* texture_ = nullptr;
};
