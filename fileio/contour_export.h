// Contour exports: the contour lines of the surface as a 2-D DXF drawing of LINE entities, an SVG
// picture and a FastCAD drawing for the mapping program Mapstead 2 (".fcw"). Each is a write-only
// handler of the Save As list that asks its levels and output corners in ContourExportDlg.
//
// The lines are traced by ContourTracer (mesh/contour_tracer.h) in sample positions over the
// whole surface. A position maps linearly onto the output corners: column 0 to the upper-left
// corner's x and the last column to the lower-right corner's, row 0 (the south edge) to the
// upper-left corner's y and the last row to the lower-right corner's in the DXF and FastCAD
// drawings; the SVG picture puts the south edge at the bottom (row 0 at the lower-right y).
//
// Levels are traced on every core and the file is written level by level in order, through the
// one atomic write; text files end their lines in carriage return and line feed, numbers in the C
// locale. The progress window's Cancel stops an export between levels and leaves no file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/export_text.h"
#include "fileio/file_io.h"
#include "mesh/contour_tracer.h"
#include "platform/dialog.h"

class SurfMap;
class LightParms;

namespace FileOperations {

// What the contour dialog asks.
struct ContourExportSettings {
  float maximum = 0.0f, interval = 100.0f, minimum = 0.0f;
  float upperLeftX = 0.0f, lowerRightX = 0.0f, upperLeftY = 0.0f, lowerRightY = 0.0f;
  int smoothingType = 0;              // FastCAD: 0 none
  float smoothingResolution = 8.0f;   // FastCAD: points per smoothed span
};

// The settings an export starts from: the surface's height range, interval 100, corners (0, 0) and
// (width - 1, height - 1).
ContourExportSettings DefaultContourSettings(const SurfMap& surface);

class ContourExportDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 407;
  static constexpr int kMinimum = 1160, kMaximum = 1161, kInterval = 1162;
  static constexpr int kUpperLeftX = 1163, kUpperLeftY = 1164, kLowerRightX = 1165, kLowerRightY = 1166;

  ContourExportSettings settings;
  std::string title = "MS2 File Export";
  // The DXF and FastCAD exports trace minimum, minimum + interval, ... up to the maximum and
  // refuse a choice that gives no level; the SVG export makes its levels itself.
  bool needsLevels = false;

  bool OnOK(platform::DialogState& state, std::string& message) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// The tracer of the exports: maps each line onto the output corners and writes it into the text
// of the level being traced.
class ExportContourTracer : public ContourTracer {
 public:
  ExportContourTracer(const SurfMap& surface, const ContourExportSettings& settings);
  ExportText* out = nullptr;

 protected:
  float X(float column) const { return ulx_ + (column / lastColumn_) * (lrx_ - ulx_); }
  float Y(float row) const { return uly_ + (row / lastRow_) * (lry_ - uly_); }

  float ulx_, uly_, lrx_, lry_;
  float lastColumn_, lastRow_;
  int smoothingType_;
  float smoothingResolution_;
};

// LINE entities on layer 2, one per pair of consecutive points.
class DXFContourTracer : public ExportContourTracer {
 public:
  using ExportContourTracer::ExportContourTracer;

 protected:
  int EmitPolyline(ContourPolyline& polyline) override;
};

// One polygon (a closed line, without its repeated last point) or polyline element per line.
class SVGContourTracer : public ExportContourTracer {
 public:
  using ExportContourTracer::ExportContourTracer;
  float level = 0.0f;
  uint32_t colour = 0;  // 0x00BBGGRR

 protected:
  int EmitPolyline(ContourPolyline& polyline) override;
};

// One FastCAD polyline entity per line; a line of more points than an entity holds continues in
// the next entity, from the last point of the one before. Entities are numbered from 1 within the
// level traced; the writer renumbers them as the levels reach the file.
class MS2ContourTracer : public ExportContourTracer {
 public:
  using ExportContourTracer::ExportContourTracer;
  static constexpr uint32_t kMaxEntityPoints = 65535;
  uint32_t entities = 0;  // in the level traced

 protected:
  int EmitPolyline(ContourPolyline& polyline) override;
};

// One LINE entity from P to Q.
void WriteDXFLine(ExportText& out, float px, float py, float qx, float qy);

// The writers after the dialog: 0; -2 when the file cannot be created; kExportWriteFailed;
// kExportCancelled (the cancel left set). A level that cannot be traced (a surface under 5
// samples across) shows "Error %d during generation" and ends the levels; the drawing is still
// written.
int WriteDXFContourRange(const SurfMap& surface, const std::string& path, const std::vector<float>& levels,
                         const ContourExportSettings& settings);
int WriteSVGContourFile(const SurfMap& surface, const std::string& path, const ContourExportSettings& settings,
                        const LightParms& lighting);
int WriteMS2ContourRange(const SurfMap& surface, const std::string& path, const std::vector<float>& levels,
                         const ContourExportSettings& settings);
// The SVG export's levels: minimum, minimum + step, ... up to the maximum (the two swapped when
// the minimum is above), the step being the interval unless it is below 1/10000 of the range,
// then 1.
std::vector<float> SVGContourLevels(const ContourExportSettings& settings);

// The FastCAD export with its dialog ("Mapstead 2 Contour Export").
int ExportMS2Contours(SurfMap& surface, const std::string& path);

class FileIODXFContour : public FileIOWithInfo {
 public:
  FileIODXFContour();
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

class FileIOMS2Contour : public FileIOWithInfo {
 public:
  FileIOMS2Contour();
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

class FileIOSVGContour : public FileIOWithInfo {
 public:
  FileIOSVGContour();
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

}  // namespace FileOperations
