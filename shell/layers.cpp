/*
 * Implements the layers, the canvas that owns them, the key registry and the templates of the two
 * layer dialogs. The factories return layers through the common interface, and the canvas
 * duplicates them through its virtual Copy without knowing their kinds. The registry stands apart
 * and holds plain pointers it does not own.
 */
#include "shell/layers.h"

#include "core/combo_fillers.h"
#include "core/lazy_instance.h"

namespace Layer {
namespace {

// One class serves all four kinds; the template argument fixes the kind number handed to the base.
template <int kKind>
class Kinded final : public Interface {
 public:
  // A null name is replaced here because a std::string must not be built from a null pointer.
  Kinded(void* owner, const char* name, int64_t first, int64_t second)
      : Interface(kKind, owner, name ? name : "", first, second) {}
  // Goes through the ordinary constructor, so flags, int value and the value set start at their
  // defaults. Copy uses the copy constructor and keeps them.
  std::unique_ptr<Interface> Clone() const override {
    return std::make_unique<Kinded>(GetOwner(), GetName().c_str(), GetFirstValue(), GetSecondValue());
  }
  std::unique_ptr<Interface> Copy() const override { return std::make_unique<Kinded>(*this); }

 private:
  // The two fields of each kind, kept as the kinds define them; nothing reads them yet.
  int64_t own_[2] = {0, 0};
};

}  // namespace

std::unique_ptr<Interface> CreateRasterLayer(void* owner, const char* name, int64_t first, int64_t second) {
  return std::make_unique<Kinded<kRaster>>(owner, name, first, second);
}
std::unique_ptr<Interface> CreateVectorLayer(void* owner, const char* name, int64_t first, int64_t second) {
  return std::make_unique<Kinded<kVector>>(owner, name, first, second);
}
std::unique_ptr<Interface> CreateImageLayer(void* owner, const char* name, int64_t first, int64_t second) {
  return std::make_unique<Kinded<kImage>>(owner, name, first, second);
}
std::unique_ptr<Interface> CreateTesselationLayer(void* owner, const char* name, int64_t first, int64_t second) {
  return std::make_unique<Kinded<kTesselation>>(owner, name, first, second);
}

// The members already have their default values here, so the assignment finds an empty canvas.
Canvas::Canvas(const Canvas& other) { *this = other; }

Canvas& Canvas::operator=(const Canvas& other) {
  if (this == &other) return *this;
  handle_ = other.handle_;
  for (int i = 0; i < 4; ++i) values_[i] = other.values_[i];
  // The copies are gathered aside, so the old layers stay until every copy is made. Null entries
  // stay null to keep the positions.
  std::vector<std::unique_ptr<Interface>> copies;
  copies.reserve(other.layers_.size());
  for (const auto& l : other.layers_) copies.push_back(l ? l->Copy() : nullptr);
  layers_ = std::move(copies);
  return *this;
}

// The handle and the four values are kept.
void Canvas::Clear() {
  first_.reset();
  second_.reset();
  layers_.clear();
}

void Canvas::GetValues(double& a, double& b, double& c, double& d) const {
  a = values_[0];
  b = values_[1];
  c = values_[2];
  d = values_[3];
}

void Canvas::SetValues(double a, double b, double c, double d) {
  values_[0] = a;
  values_[1] = b;
  values_[2] = c;
  values_[3] = d;
}

}  // namespace Layer

namespace {
// constinit makes the compiler insist on constant initialization, so the holder is ready before
// any dynamic initializer runs.
constinit core::LazyInstance<LayerRegistry> gRegistry;
}  // namespace

LayerRegistry& LayerRegistry::Get() { return gRegistry.Get(); }

void LayerRegistry::Destroy() { gRegistry.Reset(); }

// To replace an object, its key must first be removed with a null pointer.
bool LayerRegistry::Register(int key, void* object) {
  auto it = objects_.find(key);
  if (!object) {
    if (it == objects_.end()) return false;
    objects_.erase(it);
    return true;
  }
  if (it != objects_.end()) return false;
  objects_[key] = object;
  return true;
}

void* LayerRegistry::Find(int key) const {
  auto it = objects_.find(key);
  return it == objects_.end() ? nullptr : it->second;
}

// ---- the dialogs ----

using platform::Control;
using platform::ControlKind;

platform::DialogTemplate LayerEditDlg::Frame() const { return platform::DialogFrame(kTemplateId, "Layer Properties"); }

void LayerEditDlg::Fields(platform::FieldList& f) {
  f.Edit(kName, "Name:", name).Combo(kOperation, "Operation:", OperationComboItems(), operation);
}

platform::DialogTemplate LayerListEditDlg::Template() const {
  platform::DialogTemplate t = platform::DialogFrame(kTemplateId, "Layers");
  t.controls = {Control(kList, ControlKind::ListBox, ""), Control(kAdd, ControlKind::Button, "&Add"),
                Control(kDelete, ControlKind::Button, "&Delete"), Control(kMoveUp, ControlKind::Button, "Move &Up"),
                Control(kMoveDown, ControlKind::Button, "&Move Dn")};
  return t;
}
