// The two dialogs of the earth model and their commands: Edit > "&Geoid Parameters..." chooses the
// document's ellipsoid, Filter > "&Fit Geoid..." bends the surface by the earth's curvature as
// seen from a reference point (undo "Fit Geoid").
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"

class CGeoid;
class DocCommandTable;
struct DocContext;

// The ellipsoid part both dialogs share: the model list and the four numbers of the ellipsoid,
// editable only for the user model and filled from the table for the others.
struct GeoidModelFields {
  enum Control : int { kModel = 1227, kA = 1052, kB = 1076, kE12 = 1182, kE22 = 1183 };

  int model = 8;
  double a = 0, b = 0, e12 = 0, e22 = 0;

  // The earth model's values: its model and, for the table's models, their axes; for the user
  // model the axes and eccentricities it holds.
  void Load(const CGeoid& geoid);
  void Declare(platform::FieldList& fields);
  // After a change of the list (the controls read): the four fields enabled for the user model
  // only, and refilled from the table for the others.
  void Update(platform::DialogState& state);
  // The model chosen, and for the user model the four values, into the earth model.
  void Apply(CGeoid& geoid) const;
};

class GeoidParmsDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 428;

  // Edits the earth model (not owned; null: a dialog of the default model that applies nothing).
  explicit GeoidParmsDlg(CGeoid* geoid = nullptr);

  GeoidModelFields ellipsoid;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  // Reads the controls and applies them to the earth model.
  bool OnOK(platform::DialogState& state, std::string& message) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;

 private:
  CGeoid* geoid_;
};

// The area a surface is bent over (degrees) and the reference point whose tangent plane it is
// measured from.
struct GeoidFitArea {
  double top = 0, left = 0, right = 0, bottom = 0;
  double latitude = 0, longitude = 0;
  bool add = true;  // add the curvature's drop to the heights (else subtract it)
};

// What the Fit Geoid command keeps of its dialog until the program exits.
struct GeoidAdjustValues {
  double top = 0, left = 0, right = 0, bottom = 0;
  bool useMainArea = true;
  int relativeTo = 0;  // "Relative to:" entry; kAbsolute keeps the typed point
  double latitude = 0, longitude = 0;
  bool addToSurface = true;
};

class GeoidAdjustDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 427;
  enum Control : int {
    kTop = 1519,
    kLeft = 1286,
    kRight = 1417,
    kBottom = 1091,
    kUseMain = 1529,
    kRelative = 1410,
    kLatitude = 1281,
    kLongitude = 1313,
    kAdd = 1061,
  };
  static constexpr int kAbsolute = 9;
  // The reference points of the "Relative to:" entries 0..8 as fractions of the main area, x
  // from left to right and y from top to bottom.
  static constexpr double kPlaces[9][2] = {{0.0, 1.0}, {0.5, 1.0}, {1.0, 1.0}, {0.0, 0.5}, {0.5, 0.5},
                                           {1.0, 0.5}, {0.0, 0.0}, {0.5, 0.0}, {1.0, 0.0}};

  // On the earth model (not owned; null applies nothing) and the surface's edges, the main area.
  explicit GeoidAdjustDlg(CGeoid* geoid = nullptr, double mainTop = 0, double mainLeft = 0, double mainRight = 0,
                          double mainBottom = 0);

  GeoidModelFields ellipsoid;
  GeoidAdjustValues values;

  GeoidFitArea Area() const {
    return {values.top,      values.left,      values.right,       values.bottom,
            values.latitude, values.longitude, values.addToSurface};
  }

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;
  bool OnOK(platform::DialogState& state, std::string& message) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& fields) override;

 private:
  // The reference point of the "Relative to:" entry over the main area, and the main area in the
  // area fields while "Use Main Area" is ticked; both into the controls.
  void PlaceReference(platform::DialogState& state);
  void CopyMainArea(platform::DialogState& state);

  CGeoid* geoid_;
  double mainTop_, mainLeft_, mainRight_, mainBottom_;
};

// The commands; Fit Geoid answers 2 when its dialog is cancelled, else 1.
void RunGeoidParameters(DocContext& context);
int RunFitGeoid(DocContext& context);
void RegisterGeoidCommands(DocCommandTable& table);
