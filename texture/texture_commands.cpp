/*
 * Ties the texture commands to the functions that carry them out on a document. Most commands
 * follow one path: a dialog is asked, a cancel ends the command, and a worker goes through
 * RunOnTexture to RunTextureChange under the label of the change. Dialogs and values held in
 * function statics bring the last answers back at the next call. Texture to Height and Texture to
 * Selection go through RunSurfaceChange instead, and River Flow previews its result while the
 * dialog is open, then commits it. RegisterTextureCommands enters them all in the command table.
 */
#include "texture/texture_commands.h"

#include <cmath>
#include <string>

#include "core/command_ids.h"
#include "core/doc_host.h"
#include "core/kept_dialog.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/value_dialogs.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "shading/light_parms.h"
#include "shading/shade_math.h"
#include "shading/shading_commands.h"
#include "shading/texture_shader.h"
#include "texture/color_adjust.h"
#include "texture/color_shift.h"
#include "texture/line_of_sight.h"
#include "texture/rivers.h"
#include "texture/texture_dialogs.h"

namespace {

using platform::IDOK;

// One test for three cases: no surface, no texture and an empty texture all give null, so callers
// need a single check.
VideoBuffer* TextureOf(DocContext& c) {
  VideoBuffer* t = c.surface ? c.surface->GetTexture() : nullptr;
  return t && !t->IsEmpty() ? t : nullptr;
}

// A texture change whose worker takes the texture.
template <typename Worker>
void RunOnTexture(DocContext& c, const char* label, Worker worker) {
  // Commands that ask first and then come here still show their dialog without a texture; the
  // answer is kept but nothing is changed.
  if (!TextureOf(c)) return;
  // The worker's result is passed on as the result of the change. Many workers capture locals of
  // their command by reference, so they must have run by the time this call returns.
  RunTextureChange(c, label, [&](SurfMap& s) { return worker(*s.GetTexture(), s); });
}

// ---- colour adjustments -----------------------------------------------------------------------

void RunAdjustHSV(DocContext& c) {
  // Static, so the dialog and its values last from one call of the command to the next.
  static core::KeptDialog<AdjustTextureHSVDlg> kept;
  const auto dlg = kept.Ask();
  if (!dlg) return;
  RunOnTexture(c, "Adjust HSV", [&](VideoBuffer& t, SurfMap&) {
    return AdjustTextureHSV(t, dlg->hue, dlg->saturation, dlg->value);
  });
}

// The three-value dialog on its title, labels and first values; the values are held as the floats
// the commands take.
TripleValueEntryDlg ThreeValues(int helpId, const char* title, const char* labels[3], double first) {
  // Called for the first value of a static dialog, so title, labels and numbers are set once, at
  // the first use of the command.
  TripleValueEntryDlg dlg(helpId);
  dlg.title = title;
  dlg.label1 = labels[0];
  dlg.label2 = labels[1];
  dlg.label3 = labels[2];
  dlg.value1 = dlg.value2 = dlg.value3 = first;
  return dlg;
}

// Passed to Ask to round the three doubles in place, so that the values kept are exactly those the
// worker gets: 0.1 is held as the float nearest to it, about 0.100000001.
void HoldAsFloats(TripleValueEntryDlg& dlg) {
  for (double* v : {&dlg.value1, &dlg.value2, &dlg.value3}) *v = float(*v);
}

// Add to RGB with Wrap and Set RGB Components: three amounts, red, green and blue, through the
// selection.
using ChannelWorker = int (*)(VideoBuffer&, const Selection*, float, float, float);
void RunThreeChannels(DocContext& c, core::KeptDialog<TripleValueEntryDlg>& kept, const char* label,
                      ChannelWorker worker) {
  const auto dlg = kept.Ask(HoldAsFloats);
  if (!dlg) return;
  // The selection is fetched from the surface inside the change and handed to the worker as it is,
  // so the worker has to cope with whatever GetSelection answers.
  RunOnTexture(c, label, [&](VideoBuffer& t, SurfMap& s) {
    return worker(t, s.GetSelection(), float(dlg->value1), float(dlg->value2), float(dlg->value3));
  });
}

void RunAddToRGBWithWrap(DocContext& c) {
  static const char* labels[3] = {"Red:", "Green:", "Blue:"};
  static core::KeptDialog<TripleValueEntryDlg> kept(ThreeValues(401, "Add to RGB with Wrap", labels, 0.0));
  RunThreeChannels(c, kept, "Add to RGB with Wrap", AddToTextureRGBWithWrap);
}

void RunTextureColorShift(DocContext& c) {
  static core::KeptDialog<ColorShiftDlg> kept;
  const auto dlg = kept.Ask();
  if (!dlg) return;
  RunOnTexture(c, "Texture Color Shift", [&](VideoBuffer& t, SurfMap&) {
    return AdjustTextureColorShift(t, dlg->offset1, dlg->scale, dlg->offset2, dlg->minimum, dlg->maximum, true);
  });
}

void RunSetRGBComponents(DocContext& c) {
  static const char* labels[3] = {"Red (< 0 to ignore):", "Green (< 0 to ignore):", "Blue (< 0 to ignore):"};
  // Starts at 1.0 where the adding command starts at 0.0. By the labels, a negative amount leaves
  // its channel alone, so one component can be set without the others.
  static core::KeptDialog<TripleValueEntryDlg> kept(ThreeValues(478, "Set RGB Components", labels, 1.0));
  RunThreeChannels(c, kept, "Set RGB Components", SetTextureRGBComponents);
}

void RunTransferComponents(DocContext& c) {
  static core::KeptDialog<ScrambleColorChannelsDlg> kept;
  const auto dlg = kept.Ask();
  if (!dlg) return;
  // Copied out of the dialog, so the worker holds the number itself and no reference to dlg.
  const int mode = dlg->mode;
  RunOnTexture(c, "Change Texture Components",
               [mode](VideoBuffer&, SurfMap& s) { return s.TransferTextureComponents(mode); });
}

// ---- transfers --------------------------------------------------------------------------------

// The two transfers from the texture keep their encodings apart.
void RunTextureToHeight(DocContext& c) {
  static core::KeptDialog<TransferTextureToHeightDlg> kept;
  // Tested before the question, unlike the commands on RunOnTexture: the texture is the source
  // here, and RunSurfaceChange is called directly, without the test RunOnTexture makes.
  if (!TextureOf(c)) return;
  const auto dlg = kept.Ask();
  if (!dlg) return;
  const int encoding = dlg->encoding;
  // The heights change: the range and the texture follow from them.
  RunSurfaceChange(c, "Texture to Height", [encoding](SurfMap& s) { return TransferTextureToHeight(s, encoding); });
}

void RunTextureToSelection(DocContext& c) {
  static core::KeptDialog<TransferTextureToHeightDlg> kept;
  if (!TextureOf(c)) return;
  const auto dlg = kept.Ask();
  if (!dlg) return;
  const int encoding = dlg->encoding;
  SurfaceChangeOptions options;
  // The heights stay as they are when the selection is the target, so neither their range nor the
  // texture has to be worked out again.
  options.recomputeRange = false;
  options.recomputeTexture = false;
  RunSurfaceChange(
      c, "Texture to Selection", [encoding](SurfMap& s) { return TransferTextureToSelection(s, encoding); }, options);
}

// ---- grey and encoded maps --------------------------------------------------------------------

// Two numbers kept as the ints the command takes.
void HoldAsInts(DoubleValEntryDlg& dlg) {
  // Values are stored back as whole numbers within the range of int, so the plain int conversions
  // in RunAmbientOcclusion lose nothing and the dialog shows next time what was used.
  dlg.value1 = shading::TruncSat(dlg.value1);
  dlg.value2 = shading::TruncSat(dlg.value2);
}

void HoldTwoAsFloats(DoubleValEntryDlg& dlg) {
  dlg.value1 = float(dlg.value1);
  dlg.value2 = float(dlg.value2);
}

void RunAmbientOcclusion(DocContext& c) {
  // The constructor's numbers are first values for the first call: 47 rays and 2 steps. Later
  // calls start from the last answer.
  static core::KeptDialog<DoubleValEntryDlg> kept("Enter Occlusion Parameters", "# Rays:", 47, "Max Steps:", 2, 0);
  const auto dlg = kept.Ask(HoldAsInts);
  if (!dlg) return;
  const int r = int(dlg->value1), n = int(dlg->value2);
  RunOnTexture(c, "Ambient Occlusion", [=](VideoBuffer&, SurfMap& s) { return s.ComputeAmbientOcclusion(r, n); });
}

void RunShadowMask(DocContext& c) {
  static core::KeptDialog<DoubleValEntryDlg> kept("Enter Occlusion Parameters", "Azimuth Angle (deg):", 135.0,
                                                  "Elevation Angle (deg):", 45.0, 0);
  // Both angles are rounded to float before they are kept, so the conversions below change nothing
  // more.
  const auto dlg = kept.Ask(HoldTwoAsFloats);
  if (!dlg) return;
  const float a = float(dlg->value1), e = float(dlg->value2);
  RunOnTexture(c, "Shadow Mask", [=](VideoBuffer&, SurfMap& s) { return s.ComputeShadowMask(a, e); });
}

void RunSlopeMap(DocContext& c) {
  // Without this test the question about the range would come up even when there is no texture to
  // draw on.
  if (!TextureOf(c)) return;
  const bool stretch = platform::AfxMessageBox("Adjust to full display dynamic range?", platform::MessageButtons::YesNo,
                                               platform::MessageIcon::Question) == platform::IDYES;
  // Filled by the worker through the pointers, and read after RunTextureChange has returned.
  float lowest = 0, highest = 0;
  const int rc = RunTextureChange(c, "Elevation (Slope) Map", [&](SurfMap& s) {
    return s.ComputeSlopeMap(nullptr, true, stretch, &lowest, &highest);
  });
  // The two limits are reported after a successful stretch; a failed run may not have set them,
  // and without the stretch the message would not apply.
  if (rc == 0 && stretch)
    platform::AfxMessageBox(platform::FormatC("Pixel value 0 is %0.2f degrees\nPixel value 255 is %0.2f degrees",
                                              double(lowest), double(highest)));
}

void RunLightMap(DocContext& c) {
  static core::KeptDialog<DoubleValEntryDlg> kept("Gray Light Map", "Azimuth:", 315.0, "Elevation:", 45.0, 403);
  const auto dlg = kept.Ask(HoldTwoAsFloats);
  if (!dlg) return;
  const float a = float(dlg->value1), e = float(dlg->value2);
  RunOnTexture(c, "Light Map",
               [=](VideoBuffer&, SurfMap& s) { return s.ComputeGrayLightMap(nullptr, a, e, true); });
}

void RunQuiltMap(DocContext& c) {
  static core::KeptDialog<QuiltingParmsDlg> kept;
  const auto dlg = kept.Ask();
  if (!dlg) return;
  const float scale = dlg->scale, offset = dlg->offset;
  RunOnTexture(c, "Quilt Map", [=](VideoBuffer&, SurfMap& s) { return s.ComputeQuiltMap(scale, offset); });
}

void RunSeaMask(DocContext& c) {
  // The colour choice is kept here on its own, because the sea level is read from the document's
  // lighting at each call, or is 0 without one.
  static int seaWhite = 1;
  LightParms* light = c.doc ? c.doc->GetLightParms() : nullptr;
  FerrowShader::SeaMaskDlg dlg;
  dlg.seaLevel = light ? light->GetSeaLevel() : 0.0;
  dlg.seaWhite = seaWhite;
  // Cancel returns before anything is stored, so both the kept choice and the lighting keep their
  // old values.
  if (dlg.DoModal() != IDOK) return;
  seaWhite = dlg.seaWhite;
  // The level is the lighting's own from now on, not only the mask's.
  if (light) light->SetSeaLevel(dlg.seaLevel);
  const bool white = seaWhite != 0;
  const float level = float(dlg.seaLevel);
  RunOnTexture(c, "Sea Mask",
               [=](VideoBuffer&, SurfMap& s) { return s.ComputeSeaMask(nullptr, white, level, true); });
}

// Normal Map and PF Angle Map: the vertical scale as a factor 1 / scale (1 for a scale near 0).
void RunVerticalScaleMap(DocContext& c, core::KeptDialog<SingleValEntryDlg>& kept, const char* title,
                         int (SurfMap::*map)(float)) {
  const auto dlg = kept.Ask([](SingleValEntryDlg& d) { d.value = float(d.value); });
  if (!dlg) return;
  const float scale = float(dlg->value);
  // A scale of 2 gives 0.5 and -4 gives -0.25, so the sign survives. The limit of 1e-5 keeps a
  // scale of 0 from dividing by zero.
  const float z = std::fabs(scale) <= 1e-5f ? 1.0f : 1.0f / scale;
  // The map is chosen by a pointer to a member function, so both commands share the question and
  // the factor and differ in this call alone.
  RunOnTexture(c, title, [=](VideoBuffer&, SurfMap& s) { return (s.*map)(z); });
}

void RunContourMap(DocContext& c) {
  // This dialog is made anew at each call, so interval and colours are copied in before it opens
  // and copied back after OK.
  static float interval = 10.0f;
  static unsigned base = 0x000000, contour = 0xFFFFFF;
  FerrowShader::Shader_ContourDlg dlg;
  dlg.interval = interval;
  dlg.base = base;
  // The dialog's low colour serves as the contour colour here, and comes back from the same field
  // below.
  dlg.low = contour;
  dlg.style = FerrowShader::Shader_Contour::kConstant;
  if (dlg.DoModal() != IDOK) return;
  interval = dlg.interval;
  base = dlg.base;
  contour = dlg.low;
  // Default lighting for a context without a document or without light settings. It is static
  // because light is a reference and must have something lasting to refer to.
  static const LightParms noDocument;
  const LightParms& light = c.doc && c.doc->GetLightParms() ? *c.doc->GetLightParms() : noDocument;
  const float every = interval;
  const unsigned fill = base;
  RunOnTexture(c, "Contour Map", [&](VideoBuffer& t, SurfMap& s) {
    // The fill has to come first: after the contours it would wipe them out, and without it they
    // would lie over the old texture.
    t.Fill(fill);
    return s.ComputeContourMap(every, light);
  });
}

// ---- rivers and spreading ---------------------------------------------------------------------

void RunRiverFlow(DocContext& c) {
  static RiverValues kept;
  if (!TextureOf(c)) return;
  // Declared before the dialog, so it is destroyed after it and the pointer the dialog holds stays
  // good for the dialog's whole life.
  SurfacePreview preview(c, "River Flow", TextureOnlyChange());
  RiverCalcDialog dlg(c.surface, &preview);
  // Cancel: the preview goes with `preview`, and the texture is as it was.
  if (!core::AskKeptRecord(dlg, &RiverCalcDialog::values, kept)) return;
  // Painted once more from the accepted values. The drainage is not computed again: flow_ is still
  // in dlg, which is why the dialog has to outlive this call.
  preview.Commit([&dlg](SurfMap& s) { return dlg.PaintRivers(s); });
}

void RunSpreadFromSelection(DocContext& c) {
  // SpreadFromSelection would answer 0 without an active selection, so testing here avoids running
  // a change that does nothing.
  const Selection* selection = c.surface ? c.surface->GetSelection() : nullptr;
  if (!TextureOf(c) || !selection || !selection->IsActive()) return;
  RunTextureChange(c, "TextureRGBSpreadFromSelection", SpreadFromSelection);
}

// ---- drawing ----------------------------------------------------------------------------------

void RunDrawStripes(DocContext& c) {
  static core::KeptDialog<TextureOperationsDrawStripesDlg> kept;
  const auto dlg = kept.Ask();
  if (!dlg) return;
  RunOnTexture(c, "Stripes", [&](VideoBuffer& t, SurfMap&) {
    t.DrawStripes(dlg->foreground, dlg->background, dlg->width, dlg->interval, dlg->rotation);
    // DrawStripes gives no result to pass on, so the worker reports success itself.
    return 0;
  });
}

void RunSolidGray(DocContext& c) {
  // One colour shared by both ways of asking: the colour chooser with Shift held, the gray value
  // without it.
  static uint32_t kept = 0xFFFFFF;
  platform::Host& host = platform::GetHost();
  if (host.IsShiftDown()) {
    const std::optional<uint32_t> chosen = host.ChooseColour(kept);
    if (!chosen) return;
    kept = *chosen & 0xFFFFFFu;
  } else {
    // The lowest byte stands for the whole colour here: after 0x804020 was chosen, the gray dialog
    // opens with 32.
    SingleValEntryDlg dlg("Enter gray value (0-255)", "Value:", double(kept & 0xFF), 479);
    if (dlg.DoModal() != IDOK) return;
    // Multiplying by 0x010101 copies the gray into all three channels: 128 gives 0x808080, and 300
    // is held to 255 and gives 0xFFFFFF. Without the clamp, a larger number would spill into the
    // neighbouring channels.
    kept = uint32_t(std::clamp(shading::TruncSat(dlg.value), 0, 255)) * 0x010101u;
  }
  // A lambda does not capture a static, so a local copy is taken to give the worker its own value.
  const uint32_t colour = kept;
  RunOnTexture(c, "Solid Gray", [=](VideoBuffer& t, SurfMap&) {
    t.FillBlock(t.GetWidth(), t.GetHeight(), colour);
    return 0;
  });
}

void RunDrawVectorFile(DocContext& c) {
  // Tested here as well, so that no file is asked for when there is nothing to draw on.
  if (!TextureOf(c)) return;
  platform::FileDialogRequest request;
  request.title = "Load Vector File to Draw";
  request.defaultExtension = "txt";
  request.filters = {{"Text Files (*.txt)", "*.txt"}};
  const platform::FileDialogResult file = platform::GetHost().ChooseFile(request);
  if (!file.ok) return;
  std::string problem;
  const int rc = RunTextureChange(c, "Vector File", [&](SurfMap& s) { return s.DrawVectorFile(file.path, &problem); });
  // Codes below -1 bring up the message, with the text the worker left in problem; 0 and -1 end
  // without one.
  if (rc < -1)
    platform::AfxMessageBox("Unable to draw the vector file\n" + file.path + "\n" + problem, platform::MessageButtons::Ok,
                            platform::MessageIcon::Error);
}

}  // namespace

void RegisterTextureCommands(CommandTable& t) {
  t.SetOperation(cmd::kCmdAdjustHSV, RunAdjustHSV);
  t.SetOperation(cmd::kCmdAddToRGBWithWrap, RunAddToRGBWithWrap);
  t.SetOperation(cmd::kCmdTextureColorShift, RunTextureColorShift);
  // Commands that need no answers from the user are written in place, as a label and a worker.
  t.SetOperation(cmd::kCmdFullScaleGrayscale, [](DocContext& c) {
    RunOnTexture(c, "Texture Full Scale Gray", [](VideoBuffer& v, SurfMap&) { return ConvertTextureToFullScaleGrayscale(v); });
  });
  t.SetOperation(cmd::kCmdGrayscale, [](DocContext& c) {
    RunOnTexture(c, "Texture Grayscale", [](VideoBuffer& v, SurfMap&) { return ConvertTextureToGrayscale(v); });
  });
  t.SetOperation(cmd::kCmdSetRGBComponents, RunSetRGBComponents);
  t.SetOperation(cmd::kCmdTransferComponents, RunTransferComponents);
  t.SetOperation(cmd::kCmdTextureToHeight, RunTextureToHeight);
  t.SetOperation(cmd::kCmdTextureToSelection, RunTextureToSelection);
  t.SetOperation(cmd::kCmdSelectionToTexture, [](DocContext& c) {
    RunOnTexture(c, "Selection to Texture", [](VideoBuffer&, SurfMap& s) { return TransferSelectionToTexture(s); });
  });

  t.SetOperation(cmd::kCmdAmbientOcclusion, RunAmbientOcclusion);
  t.SetOperation(cmd::kCmdLineOfSightMask, RunLineOfSightMask);
  t.SetOperation(cmd::kCmdAzimuthMap, [](DocContext& c) {
    RunOnTexture(c, "Azimuth (Phase) Map", [](VideoBuffer&, SurfMap& s) { return s.ComputePhaseMap(nullptr, true); });
  });
  t.SetOperation(cmd::kCmdElevationSlopeMap, RunSlopeMap);
  t.SetOperation(cmd::kCmdHeightMap, [](DocContext& c) {
    RunOnTexture(c, "Height Map", [](VideoBuffer&, SurfMap& s) { return s.ComputeHeightMap(nullptr, true); });
  });
  t.SetOperation(cmd::kCmdLightMap, RunLightMap);
  t.SetOperation(cmd::kCmdDifferential, [](DocContext& c) {
    RunOnTexture(c, "Differential", [](VideoBuffer&, SurfMap& s) { return s.ComputeDifferentialMap(); });
  });
  t.SetOperation(cmd::kCmdC0Discontinuities, [](DocContext& c) {
    RunOnTexture(c, "C0 Discontinuities", [](VideoBuffer&, SurfMap& s) { return s.ComputeC0DiscontinuityMap(); });
  });
  t.SetOperation(cmd::kCmdC1Discontinuities, [](DocContext& c) {
    RunOnTexture(c, "C1 Discontinuities", [](VideoBuffer&, SurfMap& s) { return s.ComputeC1DiscontinuityMap(); });
  });
  t.SetOperation(cmd::kCmdQuiltMap, RunQuiltMap);
  t.SetOperation(cmd::kCmdRelativeElevation, [](DocContext& c) {
    RunOnTexture(c, "Relative Elevation",
                 [](VideoBuffer&, SurfMap& s) { return s.ComputeRelativeElevation(nullptr, true); });
  });
  t.SetOperation(cmd::kCmdSeaMask, RunSeaMask);
  t.SetOperation(cmd::kCmdShadowMask, RunShadowMask);
  t.SetOperation(cmd::kCmdNormalMap, [](DocContext& c) {
    // Each of the two scale commands has its own static dialog, so Normal Map and PF Angle Map
    // remember separate scales.
    static core::KeptDialog<SingleValEntryDlg> kept("Normal Map", "Vertical Scale:", 1.0, 488);
    RunVerticalScaleMap(c, kept, "Normal Map", &SurfMap::ComputeNormalMap);
  });
  t.SetOperation(cmd::kCmdPFAngleMap, [](DocContext& c) {
    static core::KeptDialog<SingleValEntryDlg> kept("PF Angle Map", "Vertical Scale:", 1.0, 523);
    RunVerticalScaleMap(c, kept, "PF Angle Map", &SurfMap::ComputePFAngleMap);
  });
  t.SetOperation(cmd::kCmdRG16Height, [](DocContext& c) {
    RunOnTexture(c, "16-bit POV RG Height", [](VideoBuffer&, SurfMap& s) { return s.ComputeRG16Image(); });
  });
  t.SetOperation(cmd::kCmdRGB24Height, [](DocContext& c) {
    RunOnTexture(c, "24-bit RGB Height", [](VideoBuffer&, SurfMap& s) { return s.ComputeRGB24Image(); });
  });
  t.SetOperation(cmd::kCmdContourMap, RunContourMap);

  t.SetOperation(cmd::kCmdRiverFlow, RunRiverFlow);
  t.SetOperation(cmd::kCmdSpreadFromSelection, RunSpreadFromSelection);

  t.SetOperation(cmd::kCmdDrawVectorFile, RunDrawVectorFile);
  t.SetOperation(cmd::kCmdDrawStripes, RunDrawStripes);
  t.SetOperation(cmd::kCmdSolidGray, RunSolidGray);
}
