// Texture shaders: the pluggable ways of computing the texture besides the default lighting.
//
// A TextureShader computes the texture of a rectangle of samples (TextureRect, half-open; null is
// the whole surface). Each is made and destroyed by its own stateless TextureShaderFactory, and the
// process-wide TextureShaderRegistry lists the factories in the order of the Texture menu's shader
// entries (command ids kFirstCommandId + index). Index 0 is the default lighting: the view keeps
// no shader object for it and calls the document's LightParms itself.
//
// How the view uses them:
//   TextureShaderRegistry& reg = TextureShaderRegistry::Instance();
//   selecting entry i:  destroy the current shader through its factory; for i > 0
//                       shader = reg.At(i)->Create(surface); shader->lighting = doc's LightParms
//   Shader Setup:       i == 0: LightParms::Edit; else if shader->Setup(surface, &page) recompute
//   region shading:     shader ? (shader->Shade(surface, &rect, progress) ? 0 : -1) : LightParms
//   Shader Setup enabled unless GetInfo(...).hasNoSetup
// A shader's parameters live as long as the shader; selecting it again starts from its defaults.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "platform/dialog.h"
#include "shading/texture_contour_tracer.h"
#include "shading/texture_rect.h"

class SurfMap;
class LightParms;

class TextureShader {
 public:
  virtual ~TextureShader() = default;
  virtual void Initialize() {}
  // Computes the texture inside the rectangle (null: the whole surface). False after a cancel.
  virtual bool Shade(SurfMap* surface, const TextureRect* rect, bool progress) = 0;
  // Asks the shader's parameters; true when the texture must be recomputed.
  virtual bool Setup(SurfMap* surface, int* lastPage) { return false; }
  virtual bool CanShadeRegion() const { return true; }
  virtual bool IsReady() const { return true; }
  // Brings the texture up to date after the surface's range has changed.
  virtual bool Refresh(SurfMap* surface) = 0;

  // The document's lighting (not owned): the default shader shades with it and the contour
  // shader's "Altitude" style takes its colours from it. Set by whoever creates the shader.
  LightParms* lighting = nullptr;
};

struct TextureShaderInfo {
  int version = 1;
  std::string name;
  std::string menuText;
  bool hasNoSetup = false;
};

class TextureShaderFactory {
 public:
  virtual ~TextureShaderFactory() = default;
  // A new shader owned by the caller until Destroy; the surface is not used.
  virtual TextureShader* Create(SurfMap* surface) = 0;
  // Deletes a shader of any factory; null is ignored.
  virtual void Destroy(TextureShader* shader) { delete shader; }
  virtual void GetInfo(TextureShaderInfo* info) const = 0;
};

class TextureShaderRegistry {
 public:
  static constexpr int kFirstCommandId = int(cmd::kCmdShaderFirst);

  // The list that adds the program's shaders in the Texture menu's order to a registry: handed
  // over by the shell at start (shell/builtin_lists.h); without one a registry starts empty.
  using BuiltinList = bool (*)(TextureShaderRegistry& registry);
  static void SetBuiltinList(BuiltinList list);
  // The registry, made on first use with the built-in shaders registered.
  static TextureShaderRegistry& Instance();
  static TextureShaderRegistry* Get() { return &Instance(); }
  // Forgets the registry (the factories are not deleted); the next Instance makes a new one.
  static void Destroy();

  // Only when empty: the built-in factories in menu order (the built-in list). True; false when
  // the list fails or none was handed over.
  bool RegisterDefaults();
  // False for null; true without adding when already present; else appended.
  bool Add(TextureShaderFactory* factory);
  bool Remove(TextureShaderFactory* factory);
  TextureShaderFactory* At(int index) const;
  int Count() const { return static_cast<int>(factories_.size()); }
  // Appends every factory's name; the count.
  int GetNames(std::vector<std::string>& names) const;

 private:
  std::vector<TextureShaderFactory*> factories_;
};

// The factory of a built-in shader by its name ("Default Shader", "Contour Shader", ...), or null.
TextureShaderFactory* BuiltinShaderFactory(const std::string& name);

namespace FerrowShader {

class Shader_default : public TextureShader {
 public:
  bool Shade(SurfMap* surface, const TextureRect* rect, bool progress) override;
  bool Setup(SurfMap*, int*) override { return true; }
  bool Refresh(SurfMap*) override { return false; }
};

class Shader_GrayPhase : public TextureShader {
 public:
  bool Shade(SurfMap* surface, const TextureRect* rect, bool progress) override;
  bool Refresh(SurfMap*) override { return false; }
};

class Shader_GraySlope : public TextureShader {
 public:
  bool Shade(SurfMap* surface, const TextureRect* rect, bool progress) override;
  bool Refresh(SurfMap*) override { return true; }
};

class Shader_GrayBump : public TextureShader {
 public:
  bool Shade(SurfMap* surface, const TextureRect* rect, bool progress) override;
  bool Refresh(SurfMap* surface) override;
};

class Shader_GrayLight : public TextureShader {
 public:
  bool Shade(SurfMap* surface, const TextureRect* rect, bool progress) override;
  bool Setup(SurfMap* surface, int* lastPage) override;
  bool Refresh(SurfMap*) override { return true; }
  float azimuth = 315.0f;
  float elevation = 45.0f;
};

// The sea level and colour of the grey sea mask ("Enter Data for Sea Mask").
class SeaMaskDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 469;
  static constexpr int kSeaLevel = 1451;
  static constexpr int kSeaWhite = 1457;
  double seaLevel = 0.0;
  int seaWhite = 1;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

class Shader_GraySeaMask : public TextureShader {
 public:
  bool Shade(SurfMap* surface, const TextureRect* rect, bool progress) override;
  bool Setup(SurfMap* surface, int* lastPage) override;
  bool Refresh(SurfMap*) override { return true; }
  float seaLevel = 0.0f;
  int seaWhite = 1;
};

// The contour shader's parameters ("Contour Setup").
class Shader_ContourDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1612;
  static constexpr int kInterval = 1258;
  static constexpr int kFilled = 1104;
  static constexpr int kStyle = 1906;
  static constexpr int kBase = 1098;
  static constexpr int kLow = 1873;
  static constexpr int kLowLabel = 1907;
  static constexpr int kHigh = 1874;
  static constexpr int kHighLabel = 1908;

  float interval = 10.0f;
  bool filled = false;
  int style = 1;
  unsigned base = 0x404000, low = 0x000000, high = 0xFFFFFF;

  void OnInitDialog(platform::DialogState& state) override;
  void OnControlChanged(int id, platform::DialogState& state) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

class Shader_Contour : public TextureShader {
 public:
  enum Style : int { kConstant = 0, kTwoColor = 1, kAltitude = 2 };

  bool Shade(SurfMap* surface, const TextureRect* rect, bool progress) override;
  bool Setup(SurfMap* surface, int* lastPage) override;
  bool Refresh(SurfMap* surface) override;

  float interval = 10.0f;
  uint32_t baseColour = 0x404000;
  uint32_t contourColour = 0x000000;
  uint32_t highColour = 0xFFFFFF;
  int style = kTwoColor;
  bool filled = false;
  bool rangeChanged = false;

 private:
  std::unique_ptr<TextureContourTracer> tracer_;
  SurfMap* tracerSurface_ = nullptr;
  int tracerWidth_ = 0, tracerHeight_ = 0;
};

class Shader_GrayRelativeElevation : public TextureShader {
 public:
  bool Shade(SurfMap* surface, const TextureRect* rect, bool progress) override;
  bool Refresh(SurfMap* surface) override;
};

}  // namespace FerrowShader
