// A program-wide object made on first use: the file handlers' manager, the shader and tool
// registries, the user commands, the layers, the current brush.
//
// Declared at namespace scope as `constinit core::LazyInstance<T> name;`, it is ready before any
// constructor runs, so any code may ask for it at any time. Get() makes the object on the first
// call; Get(setup) also runs setup(object) once, after the object is in place, so a setup that
// asks for the object again (a registration that looks itself up) finds it instead of making a
// second one. Reset() destroys it (the next Get makes a fresh one); Set() puts another in its place.
// The object goes when the program exits. Not for use from two threads at once.
#pragma once

#include <memory>
#include <utility>

namespace core {

template <typename T>
class LazyInstance {
 public:
  constexpr LazyInstance() = default;
  LazyInstance(const LazyInstance&) = delete;
  LazyInstance& operator=(const LazyInstance&) = delete;

  T& Get() {
    if (!object_) object_.reset(new T);
    return *object_;
  }
  template <typename Setup>
  T& Get(Setup&& setup) {
    if (!object_) {
      object_.reset(new T);
      std::forward<Setup>(setup)(*object_);
    }
    return *object_;
  }
  // The object, or null before the first Get.
  T* Peek() const { return object_.get(); }
  void Reset() { object_.reset(); }
  void Set(std::unique_ptr<T> object) { object_ = std::move(object); }

 private:
  std::unique_ptr<T> object_;
};

}  // namespace core
