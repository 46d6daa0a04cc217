// The one list of what the program is made of: every format handler (in the order of the Open and
// Save As lists), every texture shader (in the order of the Texture menu) and every mouse tool
// (in the order of the tool table). The commands' list is RegisterDocCommands (doc_commands.cpp).
// The registries that use these lists belong to their subsystems; only the lists live here, and
// InstallBuiltinLists hands them over.
//
// Handler positions in the comments are the handlers' places in the list.
#include "shell/builtin_lists.h"

#include "fileio/binary_import.h"
#include "fileio/contour_export.h"
#include "fileio/bmp_formats.h"
#include "fileio/definition_files.h"
#include "fileio/file_io.h"
#include "fileio/height_formats.h"
#include "fileio/hf2_formats.h"
#include "fileio/image_formats.h"
#include "fileio/lookwell.h"
#include "fileio/mesh_export.h"
#include "fileio/pcx_format.h"
#include "fileio/png_formats.h"
#include "fileio/tga_formats.h"
#include "shading/texture_shader.h"
#include "tools/paint_tools.h"
#include "tools/pan_zoom_null_tools.h"
#include "tools/tesselate_tool.h"
#include "tools/tool_manager.h"

namespace FileOperations {

void RegisterBuiltinHandlers(FileTypeManager& manager) {
  static const FileIOGrayImage grayImage;       // 0
  static const FileIOImage image;               // 1
  static const FileIOPNGSurface pngSurface;     // 2
  static const FileIOMDR mdr;                   // 3
  static const FileIOMuse muse;                 // 4
  static const FileIODEM usgsDem;               // 5
  static const FileIOMAT mat;                   // 6
  static const FileIODT1 dtedCell;              // 7
  static const FileIOTer terragen;              // 8
  static const FileIOVistapro vistapro;         // 9
  static const FileIOSTM stm;                   // 10
  static const FileIOBMPSurf bmpSurface;        // 11
  static const FileIOTGASurf povTga;            // 12
  static const FileIOLighting lighting;         // 13
  static const FileIOBrush brush;               // 14
  static const FileIOSurfDef surfaceDefinition; // 15
  static const FileIODXFContour dxfContour;     // 17
  static const FileIOMS2Contour ms2Contour;     // 18
  static const FileIOSVGContour svgContour;     // 19
  static const c3DPOVFileIO povMesh;            // 20
  static const c3DDXFFileIO dxfQuads;           // 21
  static const c3DTriFileIO dxfTriangles;       // 22
  static const c3DRAWFileIO rawTriangles;       // 23
  static const c3DTINFileIO tin;                // 24
  static const c3DOBJFileIO obj;                // 25
  static const c3DTXTFileIO lonLatText;         // 26
  static const FileIOBMP bmpTexture;            // 27
  static const FileIOPCX pcx;                   // 28
  static const FileIOTGA targa;                 // 29
  static const FileIOPNGImage pngTexture;       // 30
  static const FileIOLWTile lookwellTile;       // 16
  static const FileIOBT binaryTerrain;          // 31
  static const FileIOBinary binarySurface;      // 32
  static const FileIOHF2 hf2;                   // 33
  static const FileIOHFZ hfz;                   // 34
  static const FileIOCSV csv;                   // 35
  const FileIO* const table[] = {
      &grayImage,   // 0 Grayscale Image Surface
      &image,       // 1 Color Image Texture
      &pngSurface,  // 2 PNG Surface
      &mdr,         // 3 MDR Surface
      &muse,        // 4 Muse DTED Surface
      &usgsDem,     // 5 USGS DEM Surface
      &mat,         // 6 Matlab MAT Surface
      &dtedCell,    // 7 DMA DTED Cell Surface
      &terragen,    // 8 Terragen Surface
      &vistapro,    // 9 Vistapro Surface
      &stm,         // 10 STM Surface
      &bmpSurface,  // 11 8-bit BMP Surface
      &povTga,      // 12 16-bit POV TGA Surface
      &lighting,    // 13 Lighting Definition
      &brush,       // 14 Brush Definition
      &surfaceDefinition,  // 15 Surface Definition
      &lookwellTile,  // 16 Lookwell Tile
      &dxfContour,    // 17 DXF Contour File
      &ms2Contour,    // 18 MS2 Contour File
      &svgContour,    // 19 SVG Contour File
      &povMesh,       // 20 POV Triangle Mesh Include
      &dxfQuads,      // 21 3D DXF Quads
      &dxfTriangles,  // 22 3D DXF Triangles
      &rawTriangles,  // 23 3D RAW triangles
      &tin,           // 24 3D Triangle Irregular Network
      &obj,           // 25 3D Wavefront OBJ
      &lonLatText,    // 26 Lon/Lat Text Mesh
      &bmpTexture,  // 27 BMP Texture
      &pcx,         // 28 PCX Texture
      &targa,       // 29 Targa Texture
      &pngTexture,  // 30 PNG Texture
      &binaryTerrain,  // 31 Binary Terrain Surface
      &binarySurface,  // 32 Binary Surface
      &hf2,         // 33 HF2 Surface
      &hfz,         // 34 HFZ Surface
      &csv,         // 35 CSV Data
  };
  for (const FileIO* h : table) manager.Register(h);
}

}  // namespace FileOperations

bool RegisterBuiltinShaders(TextureShaderRegistry& registry) {
  for (const char* name : {"Default Shader", "Grayscale Phase", "Grayscale Slope", "Grayscale Bump",
                           "Grayscale Lighted", "Grayscale Sea Mask", "Contour Shader",
                           "Grayscale Relative Elevation"}) {
    TextureShaderFactory* factory = BuiltinShaderFactory(name);
    if (!factory) return false;
    registry.Add(factory);
  }
  return true;
}

namespace MouseTool {

void RegisterAllToolFactories(MouseToolManager& manager) {
  // One static factory per tool class, in the order of the tool table. Tools of the fill
  // and selection families join this list where they stand in the table.
  static MouseToolSimpleFactory<uitool::ToolNull> toolNull;
  static MouseToolSimpleFactory<uitool::ToolClonebrush> toolClone;
  static MouseToolSimpleFactory<uitool::ToolPan> toolPan;
  static MouseToolSimpleFactory<uitool::ToolZoom> toolZoom;
  static Tesselation::ToolTesselateFactory toolTesselate;
  static MouseToolSimpleFactory<uitool::ToolSharpen> toolSharpen;
  static MouseToolSimpleFactory<uitool::ToolSet> toolPaint;
  static MouseToolSimpleFactory<uitool::ToolRaise> toolRaise;
  static MouseToolSimpleFactory<uitool::ToolNoise> toolNoise;
  static MouseToolSimpleFactory<uitool::ToolLower> toolLower;
  static MouseToolSimpleFactory<uitool::ToolCustom> toolCustom;
  static MouseToolSimpleFactory<uitool::ToolBlur> toolBlur;
  static MouseToolSimpleFactory<uitool::ToolSmudge> toolSmudge;
  for (MouseToolFactory* f : std::initializer_list<MouseToolFactory*>{
           &toolNull, &toolClone, &toolPan, &toolZoom, &toolTesselate, &toolSharpen, &toolPaint, &toolRaise,
           &toolNoise, &toolLower, &toolCustom, &toolBlur, &toolSmudge})
    manager.RegisterFactory(f);
}

}  // namespace MouseTool

void InstallBuiltinLists() {
  FileOperations::FileTypeManager::SetBuiltinList(&FileOperations::RegisterBuiltinHandlers);
  TextureShaderRegistry::SetBuiltinList(&RegisterBuiltinShaders);
  MouseTool::MouseToolManager::SetBuiltinList(&MouseTool::RegisterAllToolFactories);
}
