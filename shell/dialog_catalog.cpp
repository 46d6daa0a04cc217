/*
 * Turns each dialog into a pair of deferred actions: one makes a dialog and runs it modally, the
 * other makes one and returns its templates without showing it. Entry and Shared build such pairs
 * from a maker function, and the lighting sheet and the new-file wizard, which have several pages,
 * are written out by hand. Dialogs that need a surface or a preview get small static ones from the
 * helpers, because they are handed pointers or references to objects that must outlive them. The
 * list is built on the first call to DialogCatalog and then kept for the rest of the run.
 */
#include "shell/dialog_catalog.h"

#include <memory>

#include "core/select_ops.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/value_dialogs.h"
#include "fileio/batch_tiles.h"
#include "fileio/binary_import.h"
#include "fileio/contour_export.h"
#include "fileio/file_types_dlg.h"
#include "fileio/geo_import.h"
#include "fileio/height_formats.h"
#include "fileio/image_formats.h"
#include "fileio/lookwell.h"
#include "fileio/mesh_export.h"
#include "fileio/terrain_base.h"
#include "filters/apply_image.h"
#include "filters/convolution_filters.h"
#include "filters/convolution_kernel_edit_dlg.h"
#include "filters/geometry.h"
#include "filters/height_arithmetic.h"
#include "filters/height_arithmetic_dlgs.h"
#include "filters/map_info.h"
#include "filters/morphology.h"
#include "filters/remap_curves.h"
#include "filters/resample.h"
#include "shading/color_list.h"
#include "shading/light_parms.h"
#include "shading/light_sheet.h"
#include "shading/texture_shader.h"
#include "texture/line_of_sight.h"
#include "texture/rivers.h"
#include "texture/texture_dialogs.h"
#include "shell/about_dlg.h"
#include "shell/file_new_wizard.h"
#include "shell/grid_overlay.h"
#include "shell/layers.h"
#include "shell/preferences_dlg.h"
#include "terrain/calculated_surface.h"
#include "terrain/erosion_incise.h"
#include "terrain/erosion_precipiton.h"
#include "terrain/layered_noise.h"
#include "terrain/mound.h"
#include "terrain/noise_commands.h"
#include "terrain/tesselation_render.h"
#include "texture/frame_sequences.h"
#include "texture/geoid_dialogs.h"
#include "texture/map_projection_dlg.h"
#include "tools/brush_setup_dlg.h"
#include "tools/paintbrush_pane.h"
#include "tools/place_brushes.h"
#include "tools/stroke_profile.h"
#include "tools/fill_tools.h"
#include "tools/selection_tools.h"
#include "tools/tesselate_window.h"
#include "tools/wand_move_tools.h"

namespace {

// An entry for a dialog class that a default-made object describes.
template <typename Dlg, typename Make>
DialogCatalogEntry Entry(std::string name, Make make) {
  // The maker is copied into both functions and called afresh in each, so values typed into an
  // opened dialog can't show up in the templates read later. The pointer it returns is a temporary
  // that lives to the end of the full expression, which keeps the dialog alive until DoModal
  // returns. The help id is left out and so stays at its default of 0.
  return {std::move(name), [make] { make()->DoModal(); },
          [make] { return std::vector<platform::DialogTemplate>{make()->Template()}; }};
}

// Dlg can't be deduced from the arguments, so it is written at the call. This form needs a default
// constructor; a dialog that has none, or that needs filling first, goes through the overload that
// takes a maker.
template <typename Dlg>
DialogCatalogEntry Entry(std::string name) {
  // The maker returns a pointer because the overload reaches the dialog with an arrow. Shared
  // expects its maker to return the dialog itself.
  return Entry<Dlg>(std::move(name), [] { return std::make_unique<Dlg>(); });
}

// An entry for a shared template (the one- and two-value entries) as a command fills it, with the
// help topic of that command.
template <typename Make>
DialogCatalogEntry Shared(std::string name, Make make) {
  // The maker is copied, not moved, into the two functions, because the last initializer still has
  // to call it. That last call happens while the list is being built, not when the entry is
  // opened, so a maker passed here must be able to run as soon as DialogCatalog is first called.
  // The dialog made for it is dropped again once its help id has been read.
  return {std::move(name), [make] { make().DoModal(); },
          [make] { return std::vector<platform::DialogTemplate>{make().Template()}; }, make().HelpId()};
}

// The constructor is given only a number, so the title and the three labels are set on the
// finished object. Opening the entry and reading its template both come through here, so both see
// the same captions.
std::unique_ptr<TripleValueEntryDlg> ThreeValues() {
  auto d = std::make_unique<TripleValueEntryDlg>(0);
  d->title = "Triple Value Entry";
  d->label1 = "First:";
  d->label2 = "Second:";
  d->label3 = "Third:";
  return d;
}

// A small surface for the windows that show one.
const SurfMap* SmallSurface() {
  // Static, because the dialogs are handed its bare address and may use it for as long as they
  // live. The callers share this one surface and get it as const.
  static SurfMap surface;
  // The size is set only while the width is still 0. The first call makes 32 x 32 = 1024 samples,
  // and later calls return the surface as it is.
  if (surface.GetWidth() == 0) surface.SetSize(32, 32);
  return &surface;
}

// The profile editor on a stroke of three points over the small surface.
std::unique_ptr<Tesselation::ToolTesselateLoftDlg> ProfileEditor() {
  // The surface is set before the points are added. Each call builds a new dialog with its own
  // three points, while the surface under them is the shared one.
  auto d = std::make_unique<Tesselation::ToolTesselateLoftDlg>();
  d->SetSurface(SmallSurface());
  // Gives the points (x 0, z 0, order 1), (x 0.1, z 1, order 2) and (x 0.2, z 2, order 3), a
  // straight rising profile. The y of each point keeps its default.
  for (int i = 0; i < 3; ++i) {
    Tesselation::TessPoint p;
    p.x = 0.1 * i;
    p.z = i;
    // The three points carry the same stroke number, which makes them one stroke; a different
    // number on one of them would split it off.
    p.stroke = 1;
    // Order counts from 1 while the loop counts from 0, hence the added one.
    p.order = i + 1;
    d->points.push_back(p);
  }
  return d;
}

// A previewing dialog on an empty document, where a preview does nothing.
SurfacePreview* NoPreview() {
  // The context is declared before the preview built on it. Statics of one function are destroyed
  // in reverse order, so the context also outlasts the preview at program end. The computation,
  // mound and fractal noise entries share this one preview, and all of them see its title
  // "Preview".
  static DocContext none;
  static SurfacePreview preview(none, "Preview");
  return &preview;
}

// Keeps a surface of its own because the sheet is given a non-const pointer, while SmallSurface
// hands out a const one. Whatever a sheet does to this surface can't reach the dialogs that show
// the other. The light settings are default ones, made anew for each sheet.
std::unique_ptr<LightPropertySheet> LightingSheet() {
  static SurfMap surface;
  if (surface.GetWidth() == 0) surface.SetSize(32, 32);
  return std::make_unique<LightPropertySheet>(&surface, LightParms());
}

}  // namespace

// The returned reference stays valid until the program's statics are destroyed, so callers may
// keep pointers to entries. The entries can't be changed through it.
const std::vector<DialogCatalogEntry>& DialogCatalog() {
  using namespace FerrowShader;
  using namespace FileOperations;
  // The vector copies its entries out of the initializer list, and std::function itself needs a
  // copyable target, so a maker may not capture something that can only be moved, such as a
  // unique_ptr. Entries with their own constructor arguments pass a lambda; the others rely on the
  // default constructor.
  static const std::vector<DialogCatalogEntry> catalog = {
      Entry<SingleValEntryDlg>("Single value entry",
                               [] { return std::make_unique<SingleValEntryDlg>("Single Value Entry", "Value:", 1, 0); }),
      Entry<DoubleValEntryDlg>("Double value entry", [] { return std::make_unique<DoubleValEntryDlg>(0); }),
      Entry<TripleValueEntryDlg>("Triple value entry", ThreeValues),
      Entry<SizeDlg>("Calculation size"),
      Entry<InterpolationSetupDlg>("Data interpolation"),
      Entry<TerrainColorListDlg>("Terrain colour list"),
      Entry<ColorListEditDlg>("Colour list editor"),
      {"Lighting settings", [] { LightingSheet()->DoModal(); }, [] { return LightingSheet()->Templates(); }},
      Entry<TextureLightingDlg>("Blend texture image"),
      Entry<LatitudeTexturePropertiesDlg>("Latitude noise texture"),
      Entry<LayerEditDlg>("Layer properties"),
      Entry<LayerListEditDlg>("Layers"),
      Entry<SeaMaskDlg>("Sea mask"),
      Entry<Shader_ContourDlg>("Contour shading"),
      Entry<SurfaceScaleDlg>("Surface scaling"),
      Entry<SurfaceOperationsExponentDlg>("Exponent of the heights"),
      Entry<SetValueDlg>("Set value"),
      Entry<ReplaceSampleDlg>("Replace a range of heights"),
      Entry<HeightClipDlg>("Clip the heights"),
      Entry<ThresholdDataDlg>("Threshold the heights"),
      Entry<FlattenBlockDlg>("Flatten a block"),
      Entry<ConvolutionKernelEditDlg>("Convolution kernel"),
      Entry<AdjustTextureHSVDlg>("Adjust texture HSV"),
      Entry<ColorShiftDlg>("Texture colour shift"),
      Entry<ScrambleColorChannelsDlg>("Texture channel transfer"),
      Entry<TransferTextureToHeightDlg>("Texture value encoding"),
      Entry<QuiltingParmsDlg>("Quilt map"),
      Entry<TextureOperationsDrawStripesDlg>("Draw stripes"),
      Entry<RiverCalcDialog>("River flow"),
      Entry<LOSMaskDlg>("Line of sight mask"),
      Entry<HeightRangeDlg>("Select height range"),
      Entry<SelectDirectionDlg>("Select by facing direction"),
      Entry<SelectionHexGridDlg>("Hexagon grid selection"),
      Entry<SelectionRectGridDlg>("Rectangular grid selection"),
      Entry<HexDataDlg>("Hexagon grid overlay"),
      Entry<RectGridOverlayDlg>("Rectangular grid overlay"),
      Entry<AboutDlg>("About"),
      Entry<PreferencesDlg>("Preferences"),
      {"New file",
       [] {
         // Both pages are locals, so they outlive the wizard that runs on them, and the choices
         // left in them are dropped on return.
         FileNewPageSize size;
         FileNewPageEdges edges;
         RunFileNewWizard(size, edges);
       },
       [] {
         // The pages stand in the same order as in the call that runs the wizard, size first and
         // edges second. They are temporaries, needed only until their templates have been put in
         // the vector.
         return std::vector<platform::DialogTemplate>{FileNewPageSize().Template(), FileNewPageEdges().Template()};
       }},
      Entry<RawFileDlg>("Raw RGB file options", [] { return std::make_unique<RawFileDlg>(RawRGBSettings()); }),
      Entry<FileTypeManagerDlg>("File types"),
      Entry<GeoImport::MultiFileImportDlg>("Multi-file image import"),
      Entry<LookwellOptionsDlg>("Lookwell export options"),
      Entry<ExportHKTMapFileDlg>("HKT map tiles export"),
      Entry<TerrainbaseBackfillDlg>("TerrainBase backfill",
                                    [] { return std::make_unique<TerrainbaseBackfillDlg>(nullptr); }),
      Entry<FileOperations::FileIOMDRFileParmsDlg>("MDR save parameters"),
      Entry<FileOperations::FileIOMuseReadDlg>("Map input window"),
      Entry<FileOperations::TerragenExportDlg>("Terragen export"),
      Entry<FileOperations::FileIOCSVDlg>("CSV data"),
      Entry<BinFileIO::BinFileImpDlg>("Binary file import"),
      Entry<FileOperations::DXFExportDlg>("Mesh export options"),
      Entry<FileOperations::ContourExportDlg>("Contour export"),
      Entry<TextureJourneyParmsDlg>("Texture journey"),
      Entry<TextureJourneyStatusDlg>("Texture journey status"),
      Entry<TextureOperationsWorldFloodSequenceDlg>("World flood"),
      Entry<TextureOperationsWorldFloodSequenceModelessDlg>("World flood status"),
      Entry<GeoidParmsDlg>("Geoid parameters"),
      Entry<GeoidAdjustDlg>("Adjust to geoid"),
      Entry<MapProjectionDlg>("Map projection", [] { return std::make_unique<MapProjectionDlg>(SmallSurface()); }),
      Entry<ErosionPrecipitonDlg>("Precipiton erosion"),
      Entry<ErosionCycleDlg>("Erosion cycle"),
      Entry<InciseFlowProcessDlg>("Incise flow",
                                  [] {
                                    // Static for the same reason as in NoPreview: the dialog takes
                                    // the preview by reference and is returned from this lambda,
                                    // so locals would be gone before it opens. A separate pair is
                                    // used so that the preview carries the title of this command.
                                    static DocContext none;
                                    static SurfacePreview preview(none, "Incise Flow");
                                    // The null first argument leaves the dialog without a surface,
                                    // so this entry must stay usable with none.
                                    return std::make_unique<InciseFlowProcessDlg>(nullptr, preview);
                                  }),
      Entry<BrushSetupDlg>("Paintbrush settings"),
      Entry<uitool::ToolbarPaintbrush>("Painting tool options"),
      Entry<PlaceBrushesInPatternDlg>("Place brushes in pattern"),
      Shared("Surface offset", OffsetDialog),
      Shared("Span height range", SpanDialog),
      Shared("Gaussian blur", GaussianBlurDialog),
      Shared("Unsharp mask", UnsharpMaskDialog),
      Shared("Morphological dilate", [] { return MorphologyDialog(false); }),
      Shared("Morphological erode", [] { return MorphologyDialog(true); }),
      Entry<ResampleParmsDlg>("Simple resample"),
      Entry<ArbQuadResampleDlg>("Quadrilateral resample"),
      Entry<MapInfoDlg>("Map information"),
      Entry<SurfRotateDlg>("Toroidal rotation"),
      Entry<EmbossImageDlg>("Apply image"),
      Entry<ProcessCurvesDlg>("Remap altitudes"),
      Entry<Tesselation::ToolTesselateDlg>("Surface tesselation"),
      Entry<CalculateSurfaceDlg>("Height field computation",
                                 [] { return std::make_unique<CalculateSurfaceDlg>(NoPreview()); }),
      Entry<CalculateMathSurfaceDlg>("Compute math function",
                                     [] { return std::make_unique<CalculateMathSurfaceDlg>(NoPreview()); }),
      Entry<CalculateSphericalSurfaceDlg>("Spherical height field computation",
                                          [] { return std::make_unique<CalculateSphericalSurfaceDlg>(NoPreview()); }),
      Entry<NoiseDataEntryDlg>("Add noise"),
      Entry<LayeredFractalNoiseDlg>("Layered fractal noise"),
      Entry<MoundEditDlg>("Mound", [] { return std::make_unique<MoundEditDlg>(NoPreview()); }),
      Entry<FractalNoiseDlg>("Fractal noise", [] { return std::make_unique<FractalNoiseDlg>(NoPreview()); }),
      Entry<Tesselation::ToolTesselateGenerateDlg>("Tesselation parameters"),
      Entry<Tesselation::ToolTesselateLoftDlg>("Stroke profile editor", ProfileEditor),
      Entry<uitool::ToolFloodFillDlg>("Flood fill tool options"),
      Entry<uitool::ToolGradientDlg>("Gradient tool options"),
      Entry<uitool::ToolPaintLineDlg>("Paint line tool options"),
      Entry<uitool::ToolbarSelectBase>("Selection tool options"),
      Entry<uitool::ToolbarSelectWand>("Magic wand options"),
  };
  return catalog;
}
