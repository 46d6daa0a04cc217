// The layer family: layers of four kinds, the canvas that owns a list of them, a process-wide
// registry from keys to objects, and the two layer dialogs ("Layer Properties" and the modeless
// "Layers" window).
//
// Layers carry a name, a kind, a flag word, an int value, two 8-byte values, an owner and a set
// of 32-bit values; nothing else in the program works on them yet.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace Layer {

enum Kind : int { kRaster = 1, kVector = 2, kImage = 3, kTesselation = 4 };

class Interface {
 public:
  static constexpr int kInitialFlags = 256;

  virtual ~Interface() = default;
  // A new layer of the same kind with the same name, values and owner; flags 256, int value 1
  // and an empty set.
  virtual std::unique_ptr<Interface> Clone() const = 0;
  // A full copy (every field).
  virtual std::unique_ptr<Interface> Copy() const = 0;

  const std::string& GetName() const { return name_; }
  // A null name gives an empty one.
  void SetName(const char* name) { name_ = name ? name : ""; }
  int GetKind() const { return kind_; }
  int GetIntValue() const { return intValue_; }
  void SetIntValue(int v) { intValue_ = v; }
  int64_t GetFirstValue() const { return first_; }
  void SetFirstValue(int64_t v) { first_ = v; }
  int64_t GetSecondValue() const { return second_; }
  void SetSecondValue(int64_t v) { second_ = v; }
  void* GetOwner() const { return owner_; }
  int GetFlags() const { return flags_; }
  void SetFlags(int flags) { flags_ = flags; }
  void AddFlags(int flags) { flags_ |= flags; }
  void RemoveFlags(int flags) { flags_ &= ~flags; }
  std::set<uint32_t>& Values() { return values_; }
  const std::set<uint32_t>& Values() const { return values_; }

 protected:
  Interface(int kind, void* owner, std::string name, int64_t first, int64_t second)
      : name_(std::move(name)), kind_(kind), first_(first), second_(second), owner_(owner) {}
  Interface(const Interface&) = default;
  Interface& operator=(const Interface&) = default;

 private:
  std::string name_;
  int kind_;
  int flags_ = kInitialFlags;
  int intValue_ = 1;
  int64_t first_, second_;
  void* owner_;
  std::set<uint32_t> values_;
};

std::unique_ptr<Interface> CreateRasterLayer(void* owner, const char* name, int64_t first, int64_t second);
std::unique_ptr<Interface> CreateVectorLayer(void* owner, const char* name, int64_t first, int64_t second);
std::unique_ptr<Interface> CreateImageLayer(void* owner, const char* name, int64_t first, int64_t second);
std::unique_ptr<Interface> CreateTesselationLayer(void* owner, const char* name, int64_t first, int64_t second);

// Something a canvas owns beside its layers.
class CanvasObject {
 public:
  virtual ~CanvasObject() = default;
};

// Owns its layers. A copy gets copies of the layers (never the same ones, so each canvas deletes
// only its own), the handle and the four values; the two owned objects are not copied (a new
// copy starts without them, an assigned canvas keeps its own).
class Canvas {
 public:
  Canvas() = default;
  Canvas(const Canvas& other);
  Canvas& operator=(const Canvas& other);
  virtual ~Canvas() = default;
  virtual std::unique_ptr<Canvas> Clone() const { return std::make_unique<Canvas>(*this); }

  // Deletes both owned objects and every layer.
  void Clear();
  bool HasObjects() const { return first_ && second_; }
  void SetObjects(std::unique_ptr<CanvasObject> first, std::unique_ptr<CanvasObject> second) {
    first_ = std::move(first);
    second_ = std::move(second);
  }
  void GetValues(double& a, double& b, double& c, double& d) const;
  void SetValues(double a, double b, double c, double d);
  int64_t GetHandle() const { return handle_; }
  void SetHandle(int64_t h) { handle_ = h; }

  std::vector<std::unique_ptr<Interface>>& Layers() { return layers_; }
  const std::vector<std::unique_ptr<Interface>>& Layers() const { return layers_; }

 private:
  std::unique_ptr<CanvasObject> first_, second_;
  int64_t handle_ = 0;
  double values_[4] = {0, 0, 1.0, 1.0};
  std::vector<std::unique_ptr<Interface>> layers_;
};

}  // namespace Layer

// One process-wide map from int keys to objects (not owned), made on first use.
class LayerRegistry {
 public:
  static LayerRegistry& Get();
  // Forgets every key (the objects are not deleted).
  static void Destroy();
  // A non-null pointer is added when the key is absent (true); a present key stays (false). A
  // null pointer removes a present key (true), else false.
  bool Register(int key, void* object);
  void* Find(int key) const;

 private:
  std::map<int, void*> objects_;
};

// "Layer Properties": a name and a combine operation.
class LayerEditDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 1611;
  static constexpr int kName = 1903;
  static constexpr int kOperation = 1357;

  std::string name;
  int operation = 0;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;
};

// The "Layers" window: the list of layers and its four buttons, which do nothing yet.
class LayerListEditDlg : public platform::Dialog {
 public:
  static constexpr int kTemplateId = 1610;
  static constexpr int kList = 1295;
  static constexpr int kAdd = 1061;
  static constexpr int kDelete = 1150;
  static constexpr int kMoveUp = 1905;
  static constexpr int kMoveDown = 1906;

  platform::DialogTemplate Template() const override;
};
