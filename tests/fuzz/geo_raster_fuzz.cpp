// libFuzzer target for the geo raster as the lighting's blend texture: the bytes as an image file
// (a 24-bit BMP, or raw RGB when they are not one), opened and sampled over the whole globe. Every
// sample read must lie inside the mapped bytes (the address sanitizer watches the mapping's end).
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "shading/geo_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::ScratchFile(data, size, ".bmp");
  CISurf raster;
  raster.sampleType = CISurf::kImage;
  raster.SetBounds(-180.0, 90.0, 180.0, -90.0);
  // A raw RGB file is read with the layout the settings give: a small one, and a small window.
  raster.SetSize(7, 5);
  raster.rowBytes = 21;
  raster.SetWindowLimit(CISurf::kMinWindowLimit);
  if (raster.OpenFile(path) != 0) return 0;
  volatile uint32_t sum = 0;
  for (double lat = -90.0; lat <= 90.0; lat += 7.5)
    for (double lon = -180.0; lon <= 180.0; lon += 7.5) sum += raster.SampleColor(lat, lon);
  return 0;
}
