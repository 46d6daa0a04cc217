// The Map Projection window: the surface's texture wrapped onto the earth and seen through one
// of the map projections, with its centre typed or dragged, a zoom, standard parallels, a
// sampling resolution, a read-out of the point under the pointer and an export of the picture
// at any size. Nothing in the document changes.
//
// MapProjectionDlg holds everything the window does and knows nothing of widgets: the fields,
// the projection, the preview image and how it is sampled, the drag and centring arithmetic,
// the read-out and the export. The program's window layer draws it in a resizable window of
// its own (installed through SetMapProjectionWindowRunner); until one is installed (tests,
// ferrow-batch) the window runs as this dialog description through the host, which types the
// fields, picks the projection and presses Refresh and Export BMP by their labels.
//
// The preview is an image of the preview frame's size, row 0 at the bottom (as every image of
// the program). Plane coordinates are those of the unit sphere: at zoom 1 its radius spans half
// the preview's shorter side, x to the right and y upwards from the preview's centre pixel
// (w/2, h/2), halves taken as integers.
#pragma once

#include <memory>
#include <string>

#include "core/video_buffer.h"
#include "platform/dialog.h"
#include "texture/map_projections.h"

class DocCommandTable;
class SurfMap;
struct DocContext;

class MapProjectionDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 446;
  enum Control : int {
    kLatitude = 1281,
    kLongitude = 1313,
    kResolution = 1465,
    kZoom = 1557,
    kParallels = 1290,
    kBottom = 1091,
    kTop = 1519,
    kList = 1388,
    kRefresh = 1409,
    kExport = 1197,
    kStatus = 1375,
    kPreview = 1164,
    kClose = platform::IDCANCEL,
  };
  // The preview frame of the dialog description, in pixels.
  static constexpr int kFormPreviewWidth = 320;
  static constexpr int kFormPreviewHeight = 240;

  explicit MapProjectionDlg(const SurfMap* surface);
  ~MapProjectionDlg() override;

  // The fields: the centre in degrees, the preview's block size in pixels, the zoom and the
  // standard parallels in degrees (top is the first parallel, bottom the second).
  float latitude = 0;
  float longitude = 0;
  float resolution = 1.0f;
  float zoom = 1.0f;
  float bottom = 10.0f;
  float top = 50.0f;
  // The export's size and file, proposed by the next export.
  unsigned exportWidth = 1024;
  unsigned exportHeight = 1024;
  std::string exportPath;

  // The window's first showing: an Orthographic projection on the current centre, the preview
  // made at the frame's size and rendered.
  void Open(int previewWidth, int previewHeight);

  // The centre (degrees) brought into range - whole turns off both, a latitude past a pole
  // folded back, then held within 89.999 degrees of the equator - and the projection set up on
  // it. A value that is not a number counts as 0.
  void Recenter(double latitudeDegrees, double longitudeDegrees);
  // Replaces the projection by the type id's (0 or an unknown id: Orthographic) and sets it up on
  // the current centre.
  void SetProjection(int typeId);
  int TypeId() const { return typeId_; }
  const MapProjections::MapProject& Projection() const { return *projection_; }
  // The list entry of the projection in use; choosing an entry sets its projection and renders.
  int ListIndex() const;
  void ChooseListEntry(int index);

  // The preview made again at a new frame size (none below 2 pixels a side), and rendered.
  void SetPreviewSize(int width, int height);
  const VideoBuffer& Preview() const { return preview_; }
  // Samples the preview in blocks of `blockSize` pixels (truncated, then held to 1..8): each
  // block takes the texture pixel under its lower-left pixel, black where no point of the earth
  // or of the surface lies. Rows run in parallel; events are pumped between blocks of 128 block
  // rows, and a cancel ends the render (what was sampled shows). A render asked for while one runs
  // is made when it ends.
  void RenderPreview(float blockSize);
  int RenderCount() const { return renders_; }

  // The surface sample under a point of the earth (radians): the cell that holds it. False, with
  // row and column held to the surface, when the point lies outside or is not a number.
  bool GeoToSample(double latitude, double longitude, int& row, int& column) const;

  // The read-out for the preview pixel (x, y), y down from the top: "lat, lon : height" over the
  // surface, "*" elsewhere in the preview, empty outside it or while dragging.
  std::string StatusAt(int x, int y) const;

  // A drag with the left button, in screen pixels: the centre follows the pointer, so the
  // picture moves with it, rendered in blocks five times the resolution until the release.
  // The frame's size sets how far a pixel turns the globe.
  void BeginDrag(int screenX, int screenY, int frameWidth, int frameHeight);
  void DragTo(int screenX, int screenY);
  void EndDrag();
  bool Dragging() const { return dragging_; }

  // "&Refresh" (and Enter): the typed centre set up and rendered at the resolution.
  void Refresh();
  // "&Export BMP": asks the size and the file, computes the picture pixel by pixel with progress
  // and writes it (a BMP of 32 bits per pixel, or a PNG for a ".png" name). A cancelled export
  // writes nothing.
  void ExportBMP();

  // The dialog description.
  platform::DialogTemplate Template() const override;
  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  // Enter refreshes and never closes the window (Close does).
  bool OnOK(platform::DialogState& state, std::string& message) override;
  void DrawControl(int id, platform::Canvas& canvas, const platform::DialogState& state) const override;
  void OnControlMouse(int id, int x, int y, int width, int height, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;
  bool HasStandardButtons() const override { return false; }

 private:
  // The plane point of preview pixel (column, row from the bottom) of an image w x h.
  void PlanePoint(int column, int row, int w, int h, double& x, double& y) const;
  // The colour under a plane point (0 black where there is none).
  uint32_t ColourAt(const MapProjections::MapProject& projection, double x, double y) const;
  float BlockSize(float size) const;
  void Render(float blockSize);

  const SurfMap* surface_;
  std::shared_ptr<MapProjections::MapProject> projection_;
  int typeId_ = 0;
  int listIndex_ = 0;
  std::string status_;
  VideoBuffer preview_;
  int previewWidth_ = 0, previewHeight_ = 0;
  bool busy_ = false;
  bool pending_ = false;  // a render asked for while busy, in blocks of pendingBlock_
  float pendingBlock_ = 0;
  int renders_ = 0;
  bool dragging_ = false;
  int dragX_ = 0, dragY_ = 0;
  double dragLatitude_ = 0, dragLongitude_ = 0;
  float dragBlock_ = 5.0f;
  int dragFrame_ = 1;
};

// Shows the Map Projection window over the controller until it is closed.
class MapProjectionWindowRunner {
 public:
  virtual ~MapProjectionWindowRunner() = default;
  virtual void Run(MapProjectionDlg& dialog) = 0;
};
// Installs the drawn window (not owned; null: the dialog description through the host). Returns
// the previous one.
MapProjectionWindowRunner* SetMapProjectionWindowRunner(MapProjectionWindowRunner* runner);

// Window > "&Map Projection": the window on the context's surface, filled from the values the
// command keeps until the program exits (centre 0, 0, resolution 1, parallels 50 and 10, export
// 1024 x 1024), which take the window's back when it closes.
void RunMapProjection(DocContext& context);
void RegisterMapProjectionCommands(DocCommandTable& table);
