// FracParms: the parameter record of every calculated surface: which generator runs (plasma, an
// expression or one of five fractal-noise sums), its seed and constants, the box or sphere it is
// evaluated over, the scaling afterwards and how the result is combined into the heights.
//
// Positions and sizes are in the generator's own coordinates; top, left, right, bottom in degrees of
// latitude and longitude; axisAz, axisEl in degrees. The record owns its expression text.
//
// It is stored as a "FracParms" keyword block, numbers in the C locale:
//   FracParms / Type 6 / Seed 12345 / Func "sinc(r)" / Plasma 125.00000, 4.00000 /
//   Procedural 1.00000, 1.90000, 7.00000, 1.00000, 2.00000, 1 / Position ... / Range ... / Bounds ... /
//   Scale 0,1.00000, -1.00000, 0.00000 / FracParmsEnd        (one line each)
// A double quote inside the expression is written twice, which the lexer reads back as one.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "generate/surface_scale_parms.h"

class SurfacePreview;

namespace Parser {
class Tokenizer;
}

enum FracType : int {
  kFracPlasma = 0,
  kFracExpression = 1,
  kFracFBm = 2,
  kFracMultifractal = 3,
  kFracHeteroTerrain = 4,
  kFracHybridMultifractal = 5,
  kFracRidgedMultifractal = 6,
};

class FracParms {
 public:
  FracParms();
  virtual ~FracParms() = default;
  FracParms(const FracParms&) = default;
  FracParms& operator=(const FracParms&) = default;
  bool operator==(const FracParms&) const = default;

  void SetDefaults();
  void Assign(const FracParms& other);
  // Runs the "Height Field Computation" dialog on a copy of every field, previewing on the
  // document through `preview` when one is given, and copies the dialog's values back only on OK.
  // The dialog's result (1 for OK). Defined with the calculated-surface commands
  // (terrain/calculated_surface.cpp), which only they and the layers above them call.
  int Edit(SurfacePreview* preview = nullptr);

  // The block as text, lines ending in "\n".
  std::string BlockText() const;
  // Writes BlockText to an open file; 0, or -1 when the file refuses the text.
  int WriteBlock(std::FILE* file) const;
  // Reads a block at the lexer's current token (a leading "FracParms" is passed over) up to and past
  // "FracParmsEnd": 0, or -1 when the input ends first (fields read so far stay). A value that is not
  // a constant expression, is not finite, or an octave count above 30, leaves its field unchanged and
  // adds a line to `problems` when given.
  int ReadBlock(Parser::Tokenizer& tokenizer, std::vector<std::string>* problems = nullptr);

  int type;
  int seed;
  std::string expression;
  double rf;
  double irf;
  double H;
  double lacunarity;
  double octaves;
  double offset;
  double gain;
  int spherical;
  double positionX, positionY, positionZ;
  double sizeX, sizeY, sizeZ;
  double top, left, right, bottom;
  double axisAz, axisEl;
  SurfaceScaleParms scale;
  int combine;  // a CombineOp
};
