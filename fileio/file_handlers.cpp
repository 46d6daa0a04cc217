// The built-in format handlers, registered in the order of the Open and Save As lists. The
// positions in the comments are the handlers' places in the full list; formats that are not
// built yet leave their place empty and the others keep their relative order.
#include "fileio/bmp_formats.h"
#include "fileio/file_io.h"
#include "fileio/hf2_formats.h"
#include "fileio/image_formats.h"
#include "fileio/lookwell.h"
#include "fileio/pcx_format.h"
#include "fileio/png_formats.h"
#include "fileio/tga_formats.h"

namespace FileOperations {

void RegisterBuiltinHandlers(FileTypeManager& manager) {
  static const FileIOGrayImage grayImage;       // 0
  static const FileIOImage image;               // 1
  static const FileIOPNGSurface pngSurface;     // 2
  static const FileIOBMPSurf bmpSurface;        // 11
  static const FileIOBMP bmpTexture;            // 27
  static const FileIOPCX pcx;                   // 28
  static const FileIOTGA targa;                 // 29
  static const FileIOPNGImage pngTexture;       // 30
  static const FileIOLWTile lookwellTile;      // 16
  static const FileIOHF2 hf2;                   // 33
  static const FileIOHFZ hfz;                   // 34
  const FileIO* const table[] = {
      &grayImage,   // 0 Grayscale Image Surface
      &image,       // 1 Color Image Texture
      &pngSurface,  // 2 PNG Surface
      // 3 MDR, 4 Muse DTED, 5 USGS DEM, 6 Matlab MAT, 7 DMA DTED Cell, 8 Terragen, 9 Vistapro,
      // 10 STM
      &bmpSurface,  // 11 8-bit BMP Surface
      // 12 16-bit POV TGA, 13 Lighting, 14 Brush, 15 Surface Definition
      &lookwellTile,  // 16 Lookwell Tile
      // 17-19 contours, 20-26 meshes
      &bmpTexture,  // 27 BMP Texture
      &pcx,         // 28 PCX Texture
      &targa,       // 29 Targa Texture
      &pngTexture,  // 30 PNG Texture
      // 31 Binary Terrain, 32 Binary Surface
      &hf2,         // 33 HF2 Surface
      &hfz,         // 34 HFZ Surface
      // 35 CSV Data
  };
  for (const FileIO* h : table) manager.Register(h);
}

}  // namespace FileOperations
