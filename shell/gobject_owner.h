#pragma once

#include <glib-object.h>

#include <utility>

namespace quorvin::shell {

// Holds one reference to a GObject. Whether that reference is taken over or added is chosen where
// the owner is made, so that no conversion can release a reference it never held.
template <class Object>
class GObjectOwner {
 public:
  GObjectOwner() noexcept = default;

  // Takes over a reference the caller was given, e.g. by a *_new function.
  static GObjectOwner adopt(Object* object) noexcept { return GObjectOwner(object); }
  // Adds a reference of its own; claims the object if its reference is still floating.
  static GObjectOwner addReference(Object* object) noexcept {
    if (object) g_object_ref_sink(object);
    return GObjectOwner(object);
  }

  GObjectOwner(GObjectOwner&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectOwner& operator=(GObjectOwner&& other) noexcept {
    GObjectOwner(std::move(other)).swap(*this);
    return *this;
  }
  GObjectOwner(const GObjectOwner&) = delete;
  GObjectOwner& operator=(const GObjectOwner&) = delete;
  ~GObjectOwner() {
    if (object_) g_object_unref(object_);
  }

  Object* get() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  // Gives the reference to the caller.
  [[nodiscard]] Object* release() noexcept { return std::exchange(object_, nullptr); }

  void swap(GObjectOwner& other) noexcept { std::swap(object_, other.object_); }

 private:
  explicit GObjectOwner(Object* object) noexcept : object_(object) {}

  Object* object_ = nullptr;
};

}  // namespace quorvin::shell
