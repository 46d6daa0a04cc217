// The windows that draw - the Histogram window, the 3-D preview and the Layers window - as the
// program's window layer makes them, and the commands that open them.
//
// The Qt program installs its own DrawingWindows (app/drawing_windows.*); until one is installed
// (tests, ferrow-batch) a headless one counts the histogram over 300 bins and shows nothing.
#pragma once

class DocCommandTable;
class HistogramDlg;
class SurfMap;

class DrawingWindows {
 public:
  virtual ~DrawingWindows() = default;
  // Runs the modal Histogram window over the model (its range already set).
  virtual void RunHistogram(HistogramDlg& model);
  // Shows the 3-D preview: made on first use over the surface, shown again unchanged later.
  virtual void ShowPreview(SurfMap& surface) {}
  // Shows the Layers window when it is hidden, hides it when it shows.
  virtual void ToggleLayers() {}
  virtual bool LayersVisible() const { return false; }
};

DrawingWindows& GetDrawingWindows();
// Installs the windows (not owned; null restores the headless ones). Returns the previous ones.
DrawingWindows* SetDrawingWindows(DrawingWindows* windows);

// "&Histogram" (33030), "&3D Preview Window" (33309) and "&Layers" (34012, checked while the
// window shows).
void RegisterWindowCommands(DocCommandTable& table);
