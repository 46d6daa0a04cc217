/*
 * Exports a surface's contour lines as DXF, SVG or MS2 drawings. A handler fills default settings,
 * lets the dialog edit them and passes levels and corners to its writer, which opens the output
 * through WriteContourFile. WriteContourLevels then traces the levels in parallel, one text piece
 * per level between a head and a tail, while the tracer's EmitPolyline turns each polyline into
 * the format's own records. Workers share no tracer, and anything that depends on the order of the
 * levels, such as MS2 entity numbers, is settled in the in-order callback.
 */
#include "fileio/contour_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/doc_host.h"
#include "core/parallel_rows.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "fileio/byte_order.h"
#include "fileio/fastcad_template.h"
#include "fileio/height_grid.h"
#include "fileio/mesh_export.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "shading/light_parms.h"

namespace FileOperations {
namespace {

// One tracer per worker holds a byte per cell of the surface; the tracers together stay within
// this, so a huge surface is traced on fewer threads rather than in more memory.
constexpr double kTracerMemory = 256.0 * 1024 * 1024;

// Traces the levels on every core and writes the file: head, one piece per level, tail. Each
// worker has its own tracer (made by makeTracer); before each level, begin(level index, tracer,
// text) prepares it. A level that fails to trace shows its error and ends the levels; the tail is
// still written. inOrder sees each level's text on the calling thread before it is written.
template <typename Tracer>
int WriteContourLevels(std::FILE* out, const SurfMap& surface, const std::vector<float>& levels,
                       const std::function<std::unique_ptr<Tracer>()>& makeTracer,
                       const std::function<void(ExportText&)>& head,
                       const std::function<void(int, Tracer&, ExportText&)>& begin,
                       const std::function<void(ExportText&)>& tail,
                       const std::function<void(int, ExportText&)>& inOrder = {}) {
  const int count = int(levels.size());
  const double cells = double(surface.GetWidth()) * surface.GetHeight();
  // 4096 x 4096 cells allow 16 tracers and 16384 x 16384 just one. The 1e6 cap keeps the quotient
  // of a tiny surface within int, and the outer max leaves one tracer for a surface above the
  // limit.
  const int threads = std::max(1, int(std::min<double>(kTracerMemory / std::max(cells, 1.0), 1e6)));
  std::vector<std::unique_ptr<Tracer>> tracers(static_cast<size_t>(std::max(1, std::min(core::RowWorkers(), threads))));
  // One slot per level, written by the worker that traced it and read later by the in-order
  // callback, so workers never write the same element.
  std::vector<int> results(levels.size(), 0);
  // The last column and row are indices, hence the - 1.
  const ContourRect whole{0, 0, surface.GetWidth() - 1, surface.GetHeight() - 1};
  bool failed = false;
  return WriteTextPieces(
      out, count + 2,
      [&](int piece, int worker, ExportText& text) {
        // Three levels make five pieces: 0 is the head, 1..3 are levels 0..2 and 4 is the tail.
        // Level arrays are therefore indexed with piece - 1.
        if (piece == 0) return head(text);
        if (piece == count + 1) return tail(text);
        std::unique_ptr<Tracer>& tracer = tracers[size_t(worker)];
        // Made on the worker's first level and reused for its later ones, so begin has to reset
        // whatever a level leaves in the tracer.
        if (!tracer) tracer = makeTracer();
        tracer->out = &text;
        begin(piece - 1, *tracer, text);
        results[size_t(piece - 1)] = tracer->Trace(levels[size_t(piece - 1)], whole);
        // The text belongs to this piece only; a null out makes EmitPolyline return -1 rather than
        // write into an old piece.
        tracer->out = nullptr;
      },
      [&](int piece) { return double(std::clamp(piece, 0, count)); }, std::max(count, 1),
      [&](int piece, ExportText& text) {
        // Head and tail have no result slot and pass through unchanged, even after a failure.
        if (piece == 0 || piece == count + 1) return;
        const int rc = results[size_t(piece - 1)];
        // The flag keeps this to one message, however many levels fail.
        if (!failed && rc < 0) {
          platform::AfxMessageBox(platform::FormatC("Error %d during generation", rc));
          failed = true;
        }
        // Later levels may have been traced already, so their text is dropped here, as is the
        // partial text of the failing level. inOrder does not see dropped levels.
        if (failed) text.Clear();
        else if (inOrder) inOrder(piece - 1, text);
      },
      int(tracers.size()));
}

// Opens the output, runs a writer of its whole contents and commits what it wrote.
template <typename Body>
int WriteContourFile(const std::string& path, Body&& body) {
  AtomicOutput file;
  if (!file.Open(path)) return -2;
  const int rc = body(file.Stream());
  // A failed body returns before Finish, so its output is not committed.
  if (rc != 0) return rc;
  return file.Finish() == 0 ? 0 : kExportWriteFailed;
}

// The dialog for an export: true on OK, with the settings answered.
bool AskContourSettings(ContourExportSettings& settings, const std::string& title, bool needsLevels) {
  ContourExportDlg dlg;
  // The dialog edits its own copy; the caller's settings change only after OK.
  dlg.settings = settings;
  dlg.title = title;
  dlg.needsLevels = needsLevels;
  if (dlg.DoModal() != platform::IDOK) {
    GetTherm().Cancel();  // nothing written, nothing to report
    return false;
  }
  settings = dlg.settings;
  return true;
}

}  // namespace

// The corners default to sample indices, so a surface 513 samples wide runs from X 0 to 512. The
// altitude range is the surface's own minimum and maximum.
ContourExportSettings DefaultContourSettings(const SurfMap& surface) {
  ContourExportSettings s;
  surface.GetMinMax(s.minimum, s.maximum);
  s.interval = 100.0f;
  s.upperLeftX = s.upperLeftY = 0.0f;
  s.lowerRightX = float(surface.GetWidth() - 1);
  s.lowerRightY = float(surface.GetHeight() - 1);
  return s;
}

// ---- the dialog ---------------------------------------------------------------------------------

platform::DialogTemplate ContourExportDlg::Frame() const { return platform::DialogFrame(kTemplateId, title); }

void ContourExportDlg::Fields(platform::FieldList& f) {
  f.Group(-1, "Altitude")
      .Edit(kMinimum, "Minimum:", settings.minimum)
      .Edit(kMaximum, "Maximum:", settings.maximum)
      .Edit(kInterval, "Interval:", settings.interval)
      .Group(-2, "Upper &Left Corner")
      .Edit(kUpperLeftX, "X:", settings.upperLeftX)
      .Edit(kUpperLeftY, "Y:", settings.upperLeftY)
      .Group(-3, "Lower &Right Corner")
      .Edit(kLowerRightX, "X:", settings.lowerRightX)
      .Edit(kLowerRightY, "Y:", settings.lowerRightY);
}

bool ContourExportDlg::OnOK(platform::DialogState& state, std::string& message) {
  if (!Dialog::OnOK(state, message)) return false;
  // Skipped for an export that repairs its values itself: SVGContourLevels swaps a reversed range
  // and replaces a too small interval.
  if (needsLevels && ContourLevels(settings.minimum, settings.maximum, settings.interval).empty()) {
    message = "The interval must be above 0 and the maximum not below the minimum.";
    return false;
  }
  return true;
}

// ---- the tracers --------------------------------------------------------------------------------

ExportContourTracer::ExportContourTracer(const SurfMap& surface, const ContourExportSettings& settings)
    : ContourTracer(surface.GetRows(), surface.GetWidth(), surface.GetHeight()),
      ulx_(settings.upperLeftX),
      uly_(settings.upperLeftY),
      lrx_(settings.lowerRightX),
      lry_(settings.lowerRightY),
      lastColumn_(float(std::max(surface.GetWidth() - 1, 1))),
      lastRow_(float(std::max(surface.GetHeight() - 1, 1))),
      smoothingType_(settings.smoothingType),
      smoothingResolution_(settings.smoothingResolution) {}

// Writes one LINE entity as pairs of group code and value: 8 is the layer, 62 the colour, 10/20/30
// the start and 11/21/31 the end. Z is 0 at both ends, so the contour's height is not stored.
void WriteDXFLine(ExportText& out, float px, float py, float qx, float qy) {
  out.Line("0").Line("LINE").Line("8").Line("2").Line("62").Int(0).EndLine();
  out.Line("10").Fixed(px, 6).EndLine().Line("20").Fixed(py, 6).EndLine().Line("30").Fixed(0.0, 6).EndLine();
  out.Line("11").Fixed(qx, 6).EndLine().Line("21").Fixed(qy, 6).EndLine().Line("31").Fixed(0.0, 6).EndLine();
}

int DXFContourTracer::EmitPolyline(ContourPolyline& polyline) {
  if (!out) return -1;
  const std::vector<ContourPoint>& p = polyline.points;
  // Each pair of neighbours becomes one LINE, so 4 points give 3 entities and a single point gives
  // none. A closed line needs no extra segment because its last point repeats its first.
  for (size_t k = 1; k < p.size(); ++k)
    WriteDXFLine(*out, X(p[k - 1].x), Y(p[k - 1].y), X(p[k].x), Y(p[k].y));
  return 0;
}

int SVGContourTracer::EmitPolyline(ContourPolyline& polyline) {
  if (!out || polyline.points.empty()) return -1;
  const std::vector<ContourPoint>& p = polyline.points;
  // A polygon draws its closing side itself, which is why the repeated point can be left out.
  out->Put(polyline.closed ? "<polygon" : "<polyline").EndLine().Put("points=\"");
  // A closed line leaves out its last point, the repeat of its first.
  const size_t n = polyline.closed && p.size() > 1 ? p.size() - 1 : p.size();
  for (size_t k = 0; k < n; ++k) {
    // The south edge at the bottom of the picture.
    const float y = lry_ + (p[k].y / lastRow_) * (uly_ - lry_);
    out->Shortest(X(p[k].x)).Put(',').Shortest(y).Put(' ');
  }
  out->Put('"').EndLine();
  // Red is the low byte of colour: 0x336699 is written as rgb(153,102,51).
  out->Put(platform::FormatC("stroke=\"rgb(%d,%d,%d)\" stroke-width=\"0.25\" fill-opacity=\"0\"/>", int(colour & 0xFF),
                             int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)));
  out->EndLine();
  return 0;
}

int MS2ContourTracer::EmitPolyline(ContourPolyline& polyline) {
  if (!out) return -1;
  std::vector<ContourPoint>& p = polyline.points;
  // Converted in place, so the caller's polyline holds drawing coordinates afterwards. It happens
  // once, before the split, so a point shared by two entities is not converted twice.
  for (ContourPoint& q : p) q = {X(q.x), Y(q.y)};
  if (p.empty()) return 0;
  // An entity counts its points in 16 bits: a longer line goes on in further entities, each
  // starting at the point where the one before ended.
  for (size_t first = 0;;) {
    const size_t n = std::min<size_t>(p.size() - first, kMaxEntityPoints);
    uint8_t header[kFastCadEntityHeaderSize];
    // The number counts from 1 within the level, since begin sets entities to 0;
    // WriteMS2ContourRange later turns it into the drawing's number.
    PutFastCadPolylineHeader(header, uint32_t(n), ++entities, smoothingType_, int(smoothingResolution_));
    out->Bytes(header, sizeof header);
    for (size_t k = first; k < first + n; ++k) {
      uint8_t xy[8];
      PutLEFloat(xy, p[k].x);
      PutLEFloat(xy + 4, p[k].y);
      out->Bytes(xy, sizeof xy);
    }
    if (first + n >= p.size()) break;
    // With a limit of 4, ten points go out as 0..3, 3..6 and 6..9. Stepping back by one repeats
    // the joint, and because the loop ends once the last point is out, a further entity has at
    // least 2 points.
    first += n - 1;
  }
  return 0;
}

// ---- the writers --------------------------------------------------------------------------------

int WriteDXFContourRange(const SurfMap& surface, const std::string& path, const std::vector<float>& levels,
                         const ContourExportSettings& settings) {
  if (!surface.HasStorage()) return -2;
  return WriteContourFile(path, [&](std::FILE* out) {
    ProgressScope progress("Generating DXF contour file", 6);
    // The begin step is empty because a DXF level carries nothing of its own: neither its height
    // nor its index reaches the file.
    return WriteContourLevels<DXFContourTracer>(
        out, surface, levels, [&] { return std::make_unique<DXFContourTracer>(surface, settings); }, PutDXFHeader,
        [](int, DXFContourTracer&, ExportText&) {}, PutDXFTrailer);
  });
}

// Accepts a reversed range and an interval that is too fine. For 0..5000 the smallest interval
// kept is 0.5, so 0.3, a negative value or NaN becomes 1, while 100 stays.
std::vector<float> SVGContourLevels(const ContourExportSettings& s) {
  float lo = s.minimum, hi = s.maximum;
  if (lo > hi) std::swap(lo, hi);
  const float step = s.interval >= (hi - lo) * 0.0001f ? s.interval : 1.0f;
  return ContourLevels(lo, hi, step);
}

int WriteSVGContourFile(const SurfMap& surface, const std::string& path, const ContourExportSettings& settings,
                        const LightParms& lighting) {
  if (!surface.HasStorage()) return -2;
  const std::vector<float> levels = SVGContourLevels(settings);
  std::vector<uint32_t> colours;
  // Looked up before tracing starts, so the workers read a finished list and do not call into the
  // lighting. Its indices match those of levels.
  for (float level : levels) colours.push_back(lighting.ColorAtHeight(level));
  return WriteContourFile(path, [&](std::FILE* out) {
    ProgressScope progress("Generating SVG contour file", 6);
    // The corners span the picture, which a viewer scales to its window.
    const float x0 = std::min(settings.upperLeftX, settings.lowerRightX);
    const float y0 = std::min(settings.upperLeftY, settings.lowerRightY);
    // Corners (10, 200) and (110, 50) give the viewBox 10 50 100 150. If width or height is zero
    // or not finite, the head leaves the viewBox out.
    const float w = std::fabs(settings.lowerRightX - settings.upperLeftX);
    const float h = std::fabs(settings.lowerRightY - settings.upperLeftY);
    return WriteContourLevels<SVGContourTracer>(
        out, surface, levels, [&] { return std::make_unique<SVGContourTracer>(surface, settings); },
        [&](ExportText& text) {
          text.Line("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
          text.Put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\"");
          if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))
            text.Put(" viewBox=\"").Shortest(x0).Put(' ').Shortest(y0).Put(' ').Shortest(w).Put(' ').Shortest(h).Put('"');
          text.Line(">").Line("<g transform=\"translate(0,0)\">");
        },
        [&](int k, SVGContourTracer& tracer, ExportText& text) {
          // The worker's tracer still holds the values of its previous level, so both are set
          // before each trace.
          tracer.level = levels[size_t(k)];
          tracer.colour = colours[size_t(k)];
          text.Put("<!-- Contour Level ").Fixed(levels[size_t(k)], 4).Line(" -->");
        },
        [](ExportText& text) { text.Line("</g>").Line("</svg>"); });
  });
}

int WriteMS2ContourRange(const SurfMap& surface, const std::string& path, const std::vector<float>& levels,
                         const ContourExportSettings& settings) {
  if (!surface.HasStorage()) return -2;
  return WriteContourFile(path, [&](std::FILE* out) {
    ProgressScope progress("Generating MS2 contour file", 6);
    // Numbering goes on from the highest entity number the template already uses.
    uint32_t last = kFastCadTemplateHighestEntity;
    const int rc = WriteContourLevels<MS2ContourTracer>(
        out, surface, levels, [&] { return std::make_unique<MS2ContourTracer>(surface, settings); },
        [](ExportText& text) { text.Bytes(FastCadTemplate().data(), FastCadTemplate().size()); },
        [](int, MS2ContourTracer& tracer, ExportText&) { tracer.entities = 0; }, [](ExportText&) {},
        [&](int, ExportText& text) {
          // The entities of the level were numbered from 1: they follow the ones already written.
          uint8_t* d = reinterpret_cast<uint8_t*>(text.MutableData());
          // Kept fixed for the level while last moves on. If 40 is the last number so far,
          // entities 1, 2, 3 become 41, 42, 43, and the next level starts at 44; adding to last
          // instead would give 41, 43, 46.
          const uint32_t before = last;
          // An entity starts with its own length in bytes, which leads to the next one; its number
          // is the 32-bit field at offset 20. The bound keeps a header from being read past the
          // end of the text.
          for (size_t at = 0; at + kFastCadEntityHeaderSize <= text.Size(); at += GetLE32(d + at)) {
            last = before + GetLE32(d + at + 20);
            PutLE32(d + at + 20, last);
          }
        });
    // A failed or cancelled write leaves before the patch, and WriteContourFile then skips Finish.
    if (rc != 0) return rc;
    // The drawing's highest entity number is the last one written.
    uint8_t highest[4];
    // The total is known only after the last level, so the field inside the template is
    // overwritten in place and the stream is put back at its end. With no entities written it
    // keeps the template's own number.
    PutLE32(highest, last);
    if (std::fseek(out, long(kFastCadHighestEntityOffset), SEEK_SET) != 0 || std::fwrite(highest, 1, 4, out) != 4 ||
        std::fseek(out, 0, SEEK_END) != 0)
      return kExportWriteFailed;
    return 0;
  });
}

int ExportMS2Contours(SurfMap& surface, const std::string& path) {
  ContourExportSettings settings = DefaultContourSettings(surface);
  // The dialog has no fields for the smoothing values; they travel through it unchanged in the
  // copied settings.
  settings.smoothingType = 0;
  settings.smoothingResolution = 8.0f;
  if (!AskContourSettings(settings, "Mapstead 2 Contour Export", true)) return kExportCancelled;
  return WriteMS2ContourRange(surface, path,
                              ContourLevels(settings.minimum, settings.maximum, settings.interval), settings);
}

// ---- the handlers -------------------------------------------------------------------------------

FileIODXFContour::FileIODXFContour()
    : FileIOWithInfo("DXF Contour File", "DXF Contour File (*.dxf)", "*.dxf", WriteSurface) {}

int FileIODXFContour::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  ContourExportSettings settings = DefaultContourSettings(surface);
  // Asking with needsLevels true means that OK is refused until the values yield at least one
  // level.
  if (!AskContourSettings(settings, "2D DXF Contour Export", true)) return kExportCancelled;
  return WriteDXFContourRange(surface, path, ContourLevels(settings.minimum, settings.maximum, settings.interval),
                              settings);
}

FileIOMS2Contour::FileIOMS2Contour()
    : FileIOWithInfo("MS2 Contour File", "MS2 Contour File (*.fcw)", "*.fcw", WriteSurface) {}

int FileIOMS2Contour::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  return ExportMS2Contours(surface, path);
}

FileIOSVGContour::FileIOSVGContour()
    : FileIOWithInfo("SVG Contour File", "SVG Contour File (*.svg)", "*.svg", WriteSurface) {}

int FileIOSVGContour::Write(SurfMap& surface, const std::string& path, const std::string&) const {
  // The interval is kept from one SVG export to the next.
  static float keptInterval = 100.0f;
  ContourExportSettings settings = DefaultContourSettings(surface);
  // Replaces the default of 100 before the dialog opens, so the user sees the interval of the last
  // accepted export.
  settings.interval = keptInterval;
  if (!AskContourSettings(settings, "SVG Contour Export", false)) return kExportCancelled;
  // Stored only after OK, and as entered: a replacement made by SVGContourLevels is not kept.
  keptInterval = settings.interval;
  // The owner may be absent or no DocHost; the cast then gives null and the level colours come
  // from a default LightParms.
  DocHost* document = dynamic_cast<DocHost*>(surface.GetOwner());
  const LightParms* lighting = document ? document->GetLightParms() : nullptr;
  const LightParms defaults;
  return WriteSVGContourFile(surface, path, settings, lighting ? *lighting : defaults);
}

}  // namespace FileOperations
