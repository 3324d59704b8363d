#pragma once

#include <glib-object.h>

#include <memory>

namespace quorvin::shell {

struct ObjectUnref {
  void operator()(gpointer object) const noexcept { g_object_unref(object); }
};

// One reference to a GObject, released with the owner.
template <class T>
using OwnedObject = std::unique_ptr<T, ObjectUnref>;

// Takes over a reference that the caller was given (a "transfer full" result).
template <class T>
OwnedObject<T> adoptObject(T* object) noexcept {
  return OwnedObject<T>(object);
}

// Adds a reference of its own to an object that the caller only borrows.
template <class T>
OwnedObject<T> referenceObject(T* object) noexcept {
  return OwnedObject<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

}  // namespace quorvin::shell
