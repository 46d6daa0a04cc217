/*
 * Draws the surface's texture through a map projection, as a live preview in a dialog and as an
 * exported picture. Both work backwards: a pixel becomes a point on the projection plane, the
 * inverse projection turns that into latitude and longitude, and the cell there gives the colour.
 * Changing the centre or the projection goes through Recenter, which must run before sampling
 * because it initialises the projection object. Preview requests funnel through RenderPreview,
 * which holds back those that arrive while a render is pumping events. Image row 0 is the bottom
 * of the picture, so screen positions are flipped on the way in and out.
 */
#include "texture/map_projection_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/doc_context.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/therm.h"
#include "core/value_dialogs.h"
#include "platform/c_locale.h"
#include "platform/canvas.h"
#include "platform/host.h"

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr int kOrthographicIndex = 11;

// When set, it shows the window in place of DoModal.
MapProjectionWindowRunner* g_runner = nullptr;

// The colour word of a texture pixel as it lies in memory.
uint32_t Word(const uint8_t* p) {
  // Copied by bytes, which avoids any demand on alignment or aliasing.
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// One angle brought into -180..180 by whole turns.
double WholeTurns(double degrees) {
  // A value that is not finite becomes 0. fmod leaves less than one turn either way, so a single
  // shift is enough: 270 gives -90, 540 gives 180, and both 180 and -180 stay as they are.
  if (!std::isfinite(degrees)) return 0;
  degrees = std::fmod(degrees, 360.0);
  if (degrees > 180.0) degrees -= 360.0;
  if (degrees < -180.0) degrees += 360.0;
  return degrees;
}

}  // namespace

// Hands back the previous runner so that a caller can restore it.
MapProjectionWindowRunner* SetMapProjectionWindowRunner(MapProjectionWindowRunner* runner) {
  MapProjectionWindowRunner* previous = g_runner;
  g_runner = runner;
  return previous;
}

// The surface is borrowed and may be null; sampling checks for that. The projection made here has
// no centre yet, so Open has to run before a preview is asked for.
MapProjectionDlg::MapProjectionDlg(const SurfMap* surface)
    : surface_(surface), projection_(MapProjections::MakeProjection(0)), listIndex_(kOrthographicIndex) {}

MapProjectionDlg::~MapProjectionDlg() = default;

// ---- centre and projection --------------------------------------------------------------------

void MapProjectionDlg::Recenter(double latitudeDegrees, double longitudeDegrees) {
  double lat = WholeTurns(latitudeDegrees), lon = WholeTurns(longitudeDegrees);
  // Folds latitudes beyond a pole back, 100 to 80 and -100 to -80; the clamp then keeps the centre
  // just off the poles.
  if (lat > 90.0) lat = 180.0 - lat;
  if (lat < -90.0) lat = -180.0 - lat;
  lat = std::clamp(lat, -89.999, 89.999);
  const double radians = MapProjections::kPi / 180.0;
  // A conic whose parallels cancel keeps its previous constants; the window draws on with them.
  projection_->Init(lat * radians, lon * radians, 0, 0, 1.0, 1.0, top * radians, bottom * radians);
  // Stored after folding, so the dialog shows the centre really in use.
  latitude = static_cast<float>(lat);
  longitude = static_cast<float>(lon);
}

void MapProjectionDlg::SetProjection(int typeId) {
  projection_ = MapProjections::MakeProjection(typeId);
  typeId_ = typeId;
  // A type missing from the list leaves this default showing; if a type were listed twice, the
  // later entry would win.
  listIndex_ = kOrthographicIndex;
  const auto& list = MapProjections::ProjectionList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].typeId == typeId) listIndex_ = static_cast<int>(i);
  // The new object knows nothing of the old centre or parallels until this hands them over.
  Recenter(latitude, longitude);
}

int MapProjectionDlg::ListIndex() const { return listIndex_; }

// Translates a position in the list into a type id; positions outside the list, such as a combo
// with no selection, change nothing.
void MapProjectionDlg::ChooseListEntry(int index) {
  const auto& list = MapProjections::ProjectionList();
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  SetProjection(list[static_cast<size_t>(index)].typeId);
  RenderPreview(resolution);
}

void MapProjectionDlg::Open(int previewWidth, int previewHeight) {
  GetTherm().ClearCancel();
  // The projection is centred before the size is set, because SetPreviewSize renders at once.
  SetProjection(typeId_);
  SetPreviewSize(previewWidth, previewHeight);
}

void MapProjectionDlg::Refresh() {
  // Picks up latitude, longitude and standard parallels edited in the fields since the last
  // centring.
  Recenter(latitude, longitude);
  RenderPreview(resolution);
}

// ---- sampling ---------------------------------------------------------------------------------

bool MapProjectionDlg::GeoToSample(double lat, double lon, int& row, int& column) const {
  // `row` and `column` come back inside the surface even on failure when it has storage, and as 0
  // when it has none, but only a true result means the point lies on it.
  row = column = 0;
  if (!surface_ || !surface_->HasStorage() || surface_->GetWidth() < 1 || surface_->GetHeight() < 1) return false;
  const int w = surface_->GetWidth(), h = surface_->GetHeight();
  double left, right, topEdge, bottomEdge;
  surface_->GetEdges(left, right, topEdge, bottomEdge);
  // The cell that holds the point: floor, so the half cell west of and south of the surface
  // lies outside it. Held in double first, where a far point cannot overflow an int.
  const double r = std::floor((lat * kDegrees - bottomEdge) / ((topEdge - bottomEdge) / h));
  // Angles arrive in radians and the edges are in degrees. For edges -90 and 90 with 180 rows,
  // latitude 45.5 gives row 135, while latitude 90 gives 180, is held to 179 and so counts as
  // outside.
  const double c = std::floor((lon * kDegrees - left) / ((right - left) / w));
  // Clamping passes a NaN through, and converting one to int is undefined, so it is caught first;
  // the comparison at the end then fails for it.
  auto held = [](double v, int n) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, 0.0, double(n - 1))); };
  row = held(r, h);
  column = held(c, w);
  return r == row && c == column;
}

void MapProjectionDlg::PlanePoint(int column, int row, int w, int h, double& x, double& y) const {
  // A zoom below 1e-5 (or none) is taken as 1e-5.
  const double z = zoom >= 1e-5f ? double(zoom) : 1e-5;
  // At zoom 1 the shorter side spans -1 to 1: in a 400 by 200 image the first pixel is (-2, -1),
  // and zoom 2 halves that to (-1, -0.5). Preview and export share this, so they frame the map
  // alike.
  const double s = (1.0 / z) / (std::min(w, h) * 0.5);
  x = (column - w / 2) * s;
  y = (row - h / 2) * s;
}

// Black stands for everything without a colour: off the map, off the surface, or no texture. It
// only reads, so parallel rows can call it.
uint32_t MapProjectionDlg::ColourAt(const MapProjections::MapProject& projection, double x, double y) const {
  double lat = 0, lon = 0;
  if (projection.Inverse(x, y, lat, lon) != 0) return 0;
  int row, column;
  if (!GeoToSample(lat, lon, row, column)) return 0;
  const VideoBuffer* texture = surface_->GetTexture();
  // The texture's size is checked on its own, as the cell was found from the surface's size.
  if (!texture || texture->IsEmpty() || column >= texture->GetWidth() || row >= texture->GetHeight()) return 0;
  return Word(texture->GetRow(row) + 4 * int64_t(column));
}

float MapProjectionDlg::BlockSize(float size) const {
  // 0.5 truncates to 0 and is raised to 1, 12.7 is lowered to 8, and a NaN becomes 1.
  const double n = std::trunc(double(size));
  return static_cast<float>(std::isnan(n) ? 1.0 : std::clamp(n, 1.0, 8.0));
}

void MapProjectionDlg::RenderPreview(float blockSize) {
  // A call arriving from inside Render, through its event pump, only leaves a note; the newest
  // block size replaces an earlier one.
  if (busy_) {
    pending_ = true;  // drawn when the render under way ends
    pendingBlock_ = blockSize;
    return;
  }
  busy_ = true;
  GetTherm().ClearCancel();
  Render(blockSize);
  // Requests made while the render pumped events (a resize, say) are drawn now, the last one
  // only.
  for (int again = 0; pending_ && again < 4; ++again) {
    pending_ = false;
    Render(pendingBlock_);
  }
  pending_ = false;
  GetTherm().ClearCancel();  // the cancel ended this render, and nothing after it
  busy_ = false;
}

void MapProjectionDlg::Render(float blockSize) {
  const int w = previewWidth_, h = previewHeight_;
  if (w < 2 || h < 2) return;
  if (!(zoom >= 1e-5f)) zoom = 1e-5f;
  // One sample, taken at the block's lower left pixel, fills an n by n block, so cost falls with
  // the square of n.
  const int n = static_cast<int>(BlockSize(blockSize));
  // The render works on its own image and projection, so a resize or a change of projection
  // handled while it pumps events cannot pull either from under it.
  VideoBuffer image(w, h);
  if (image.IsEmpty()) return;
  const std::shared_ptr<const MapProjections::MapProject> projection = projection_;
  // Rounded up so a partial block is covered: 201 rows in blocks of 8 make 26 block rows, the last
  // one row high.
  const int blockRows = (h + n - 1) / n;
  auto blockRow = [&](int k) {
    const int r = k * n;
    const int rows = std::min(n, h - r);
    uint32_t* first = reinterpret_cast<uint32_t*>(image.GetRow(r));
    for (int c = 0; c < w; c += n) {
      double x, y;
      PlanePoint(c, r, w, h, x, y);
      const uint32_t colour = ColourAt(*projection, x, y);
      std::fill(first + c, first + std::min(c + n, w), colour);
    }
    // Only the first row is sampled; the rest of the block repeats it.
    for (int j = 1; j < rows; ++j) std::memcpy(image.GetRow(r + j), first, size_t(w) * 4);
  };
  // Events are pumped between row blocks only: a render that fits one block (every render while
  // dragging) lets no input pass it by.
  ThermInterface& therm = GetTherm();
  for (int start = 0; start < blockRows; start += core::kRowBlock) {
    if (start > 0) therm.Pump();
    if (therm.IsCancelled()) break;
    core::ParallelRows(start, std::min(start + core::kRowBlock, blockRows), w, blockRow);
  }
  // Also after a cancel: what was sampled shows.
  if (image.GetWidth() == previewWidth_ && image.GetHeight() == previewHeight_) {
    // Reached only if the preview still has the size this render began with; a picture of another
    // size is dropped and, unless a request already waits, asked for again.
    preview_.Swap(image);
    ++renders_;
  } else if (!pending_) {
    pending_ = true;  // the frame changed meanwhile
    pendingBlock_ = blockSize;
  }
}

void MapProjectionDlg::SetPreviewSize(int width, int height) {
  preview_.Free();
  // Zeroed first, so an undersized or failed buffer leaves sizes that make Render and StatusAt
  // return at once.
  previewWidth_ = previewHeight_ = 0;
  if (width < 2 || height < 2) return;  // no preview to sample into
  if (preview_.Create(width, height) != 0) return;
  previewWidth_ = width;
  previewHeight_ = height;
  RenderPreview(resolution);
}

std::string MapProjectionDlg::StatusAt(int x, int y) const {
  const int w = previewWidth_, h = previewHeight_;
  if (dragging_ || x < 0 || y < 0 || x >= w || y >= h) return {};
  double px, py;
  // Mouse rows count from the top: in a preview 200 high, y 0 is image row 199.
  PlanePoint(x, h - 1 - y, w, h, px, py);
  double lat = 0, lon = 0;
  int row, column;
  // The height below may be read by index because GeoToSample returned true; a place with no
  // surface shows "*".
  if (projection_->Inverse(px, py, lat, lon) != 0 || !GeoToSample(lat, lon, row, column)) return "*";
  return platform::FormatC("%0.4f, %0.4f : %0.2f", lat * kDegrees, lon * kDegrees,
                           double(surface_->GetRows()[row][column]));
}

// ---- dragging ---------------------------------------------------------------------------------

void MapProjectionDlg::BeginDrag(int screenX, int screenY, int frameWidth, int frameHeight) {
  dragging_ = true;
  dragX_ = screenX;
  dragY_ = screenY;
  // The centre at the start of the drag is kept, and DragTo works from it rather than from the
  // last move, so rounding does not pile up and going back to the start restores the view.
  dragLatitude_ = latitude;
  dragLongitude_ = longitude;
  // The frame's outer rectangle, one pixel more each way.
  dragFrame_ = std::max(1, std::min(frameWidth, frameHeight) + 1);
  // Coarser blocks keep dragging quick; BlockSize caps them, so resolution 1 gives 5 pixels and 2
  // gives 8.
  dragBlock_ = resolution * 5.0f;
  RenderPreview(dragBlock_);
}

void MapProjectionDlg::DragTo(int screenX, int screenY) {
  if (!dragging_) return;
  const double z = zoom >= 1e-5f ? double(zoom) : 1e-5;
  const double dx = screenX - dragX_, dy = screenY - dragY_;
  // The map follows the pointer. With a drag frame of 360 at zoom 1, ten pixels down add 5 degrees
  // of latitude and ten to the right take 10 off the longitude; zoom 2 halves both.
  Recenter(dragLatitude_ + dy * 180.0 / dragFrame_ / z, dragLongitude_ - dx * 360.0 / dragFrame_ / z);
  RenderPreview(dragBlock_);
}

void MapProjectionDlg::EndDrag() {
  if (!dragging_) return;
  // Cleared before the final render, so StatusAt answers again.
  dragging_ = false;
  RenderPreview(resolution);
}

// ---- export -----------------------------------------------------------------------------------

void MapProjectionDlg::ExportBMP() {
  platform::Host& host = platform::GetHost();
  SizeDlg size;
  size.width = exportWidth;
  size.height = exportHeight;
  if (size.DoModal() != platform::IDOK) return;
  // Kept even if the file dialog is cancelled afterwards.
  exportWidth = size.width;
  exportHeight = size.height;

  platform::FileDialogRequest request;
  request.save = true;
  request.title = "Export BMP";
  request.initialPath = exportPath;
  // The file holds 32 bits per pixel (the picture as it is stored), and the filter says so.
  request.filters = {{"32-bit BMP files (*.bmp)", "*.bmp"}, {"All Files (*.*)", "*.*"}};
  request.defaultExtension = "bmp";
  request.overwritePrompt = true;
  const platform::FileDialogResult chosen = host.ChooseFile(request);
  if (!chosen.ok) return;
  exportPath = chosen.path;

  core::RowLoop loop("Computing Spherical BMP file", 5);
  // Limited while still unsigned, so a huge entry cannot turn negative in the conversion to int.
  const int w = static_cast<int>(std::min(exportWidth, 1000000u));
  const int h = static_cast<int>(std::min(exportHeight, 1000000u));
  VideoBuffer image;
  if (w < 2 || h < 2 || image.Create(w, h) != 0) {
    // The progress has already begun, so this early way out has to end it before the message
    // appears.
    loop.End();
    exportWidth = exportHeight = 0;
    host.MessageBox("Error opening image", platform::MessageButtons::Ok, platform::MessageIcon::Error);
    return;
  }
  exportWidth = unsigned(w);
  exportHeight = unsigned(h);
  if (!(zoom >= 1e-5f)) zoom = 1e-5f;
  const std::shared_ptr<const MapProjections::MapProject> projection = projection_;
  // Line i from the top of the picture is image row h - 1 - i.
  const bool complete = loop.Parallel(0, h, w, [&](int i) {
    const int l = h - 1 - i;
    uint32_t* row = reinterpret_cast<uint32_t*>(image.GetRow(l));
    for (int j = 0; j < w; ++j) {
      double x, y;
      PlanePoint(j, l, w, h, x, y);
      // Every pixel is sampled; the preview's block size plays no part here.
      row[j] = ColourAt(*projection, x, y);
    }
  });
  // An unfinished picture is not the picture asked for: nothing is written.
  if (loop.Finish(complete) != 0) return;
  if (image.SaveImage(exportPath) != 0)
    host.MessageBox("Unable to write to file " + exportPath, platform::MessageButtons::Ok,
                    platform::MessageIcon::Error);
}

// ---- the dialog description -------------------------------------------------------------------

platform::DialogTemplate MapProjectionDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Map Projection"); }

void MapProjectionDlg::Fields(platform::FieldList& f) {
  std::vector<std::string> names;
  // Names go in list order, which makes the combo's selection the same index that ChooseListEntry
  // takes.
  for (const auto& entry : MapProjections::ProjectionList()) names.push_back(entry.name);
  f.Edit(kLatitude, "Latitude:", latitude)
      .Edit(kLongitude, "Longitude", longitude)
      .Edit(kResolution, "Res&olution", resolution)
      .Edit(kZoom, "&Zoom", zoom)
      .Combo(kList, "Projection:", names, listIndex_)
      .Button(kRefresh, "&Refresh")
      .Button(kExport, "&Export BMP")
      .BoundStatic(kStatus, status_)
      .Group(kParallels, "&Standard Parallels")
      .Edit(kBottom, "Bottom:", bottom)
      .Edit(kTop, "Top:", top);
}

platform::DialogTemplate MapProjectionDlg::Template() const {
  platform::DialogTemplate t = FieldDialog::Template();
  // The preview and the window's buttons go before the group of the parallels, which ends it.
  const auto group = std::find_if(t.controls.begin(), t.controls.end(),
                                  [](const platform::ControlSpec& c) { return c.id == kParallels; });
  // If the group were absent, the search would yield the end and the controls would simply be
  // appended.
  t.controls.insert(group, {platform::Control(kPreview, platform::ControlKind::Custom, ""),
                            platform::Control(kClose, platform::ControlKind::Button, "&Close"),
                            platform::Control(platform::kHelpButtonId, platform::ControlKind::Button, "&Help")});
  return t;
}

void MapProjectionDlg::OnInitDialog(platform::DialogState& state) {
  // Opened before the fields are filled, so they show the adjusted centre and the chosen list
  // entry.
  Open(kFormPreviewWidth, kFormPreviewHeight);
  platform::DataExchange show(state, false);
  DoDataExchange(show);
}

void MapProjectionDlg::OnControlChanged(int id, platform::DialogState& state) {
  if (id != kList && id != kRefresh && id != kExport) return;
  platform::DataExchange read(state, true);
  const int chosen = state.State(kList);
  DoDataExchange(read);
  // Input that cannot be read stops here, before any action uses it.
  if (read.Failed()) {
    platform::GetHost().MessageBox(read.Message(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return;
  }
  if (id == kList) ChooseListEntry(chosen);
  if (id == kRefresh) Refresh();
  if (id == kExport) ExportBMP();
  // Written back because the action may have changed the members: a latitude typed as 100 now
  // reads 80.
  platform::DataExchange show(state, false);
  DoDataExchange(show);
}

// Accepting the dialog acts as a refresh; returning false keeps the window open.
bool MapProjectionDlg::OnOK(platform::DialogState& state, std::string&) {
  OnControlChanged(kRefresh, state);
  return false;
}

void MapProjectionDlg::DrawControl(int id, platform::Canvas& canvas, const platform::DialogState&) const {
  if (id != kPreview || preview_.IsEmpty()) return;
  const platform::CanvasTarget& t = canvas.Target();
  const int w = std::min(t.width, preview_.GetWidth()), h = std::min(t.height, preview_.GetHeight());
  // Canvas rows run from the top, image rows from the bottom. The mask drops the fourth byte.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) canvas.SetPixel(x, y, preview_.GetPixel(x, preview_.GetHeight() - 1 - y) & 0xFFFFFF);
}

void MapProjectionDlg::OnControlMouse(int id, int x, int y, int, int, platform::DialogState& state) {
  if (id != kPreview) return;
  // Also stored in the member, since the next exchange writes that bound text back to the control.
  status_ = StatusAt(x, y);
  state.SetText(kStatus, status_);
}

// ---- the command ------------------------------------------------------------------------------

void RunMapProjection(DocContext& context) {
  if (!context.surface) return;
  struct Kept {
    float latitude = 0, longitude = 0, resolution = 1.0f, top = 50.0f, bottom = 10.0f;
    unsigned exportWidth = 1024, exportHeight = 1024;
    std::string exportPath;
  };
  // Lasts until the program exits. Zoom and projection are not part of it, so each window starts
  // with the class's own.
  static Kept kept;
  MapProjectionDlg dialog(context.surface);
  dialog.latitude = kept.latitude;
  dialog.longitude = kept.longitude;
  dialog.resolution = kept.resolution;
  dialog.top = kept.top;
  dialog.bottom = kept.bottom;
  dialog.exportWidth = kept.exportWidth;
  dialog.exportHeight = kept.exportHeight;
  dialog.exportPath = kept.exportPath;
  if (g_runner)
    g_runner->Run(dialog);
  else
    dialog.DoModal();
  // Copied back however the window was closed.
  kept = {dialog.latitude, dialog.longitude, dialog.resolution, dialog.top, dialog.bottom,
          dialog.exportWidth, dialog.exportHeight, dialog.exportPath};
}

void RegisterMapProjectionCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdMapProjection, RunMapProjection);
}
