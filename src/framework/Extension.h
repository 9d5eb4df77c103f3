// Text and scene-tree shortcuts, and the null test used everywhere.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/ZvFormat.h"

namespace ZvLib {

class Extension {
 public:
  static bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
  static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
  static bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

  // True for null, and for a host object whose destruction has taken effect; a plain object
  // is never "destroyed". A raw pointer must point at live memory: keep a Ref across frames.
  template <typename T>
  static bool IsNullOrDestroyed(const T* obj) {
    if (obj == nullptr) return true;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      return static_cast<const engine::Object*>(obj)->IsDestroyed();
    } else if constexpr (std::is_polymorphic_v<T>) {
      // An interface whose implementation may be a host object.
      if (auto* o = dynamic_cast<const engine::Object*>(obj)) return o->IsDestroyed();
      return false;
    } else {
      return false;
    }
  }
  template <typename T>
  static bool IsNullOrDestroyed(const engine::Ref<T>& ref) {
    return engine::IsNullOrDestroyed(ref);
  }
  template <typename T>
  static bool IsNullOrDestroyed(const std::shared_ptr<T>& obj) {
    return IsNullOrDestroyed(obj.get());
  }

  // The object at `name`, a path of child names separated by "/", under `transform`. When it
  // is missing and `autoCreate` is set, every missing level is created (AddChild), so "a/b"
  // gives a child b under a child a. Null for a null or destroyed transform or an empty name.
  static engine::SceneObject* FindChildObj(engine::Transform* transform, std::string_view name, bool autoCreate = false);

  // The T at that path: with `autoCreate`, a missing path is created and a T added where the
  // object has none; otherwise null when the path or the T is missing.
  template <typename T>
  static T* FindChild(engine::Transform* transform, std::string_view name, bool autoCreate = false) {
    if (IsNullOrDestroyed(transform) || name.empty()) return nullptr;
    engine::SceneObject* obj = FindChildObj(transform, name, autoCreate);
    if (!obj) return nullptr;
    if constexpr (std::is_same_v<T, engine::Transform>) {
      return obj->transform();
    } else if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return obj;
    } else {
      if (T* t = obj->GetComponent<T>()) return t;
      if (!autoCreate) return nullptr;
      if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return nullptr;
      } else {
        return obj->AddComponent<T>();
      }
    }
  }

  // A new child named `objName` under the parent, on the parent's layer, with local position
  // 0 and local scale 1. Null for a null or destroyed parent.
  static engine::SceneObject* AddChild(engine::Transform* parentTransform, std::string_view objName);

  // Destroys every child object (at the end of the frame).
  static void DestroyChildrens(engine::Transform* t);

  // Ordinal comparison; either text may be missing (two missing texts are equal).
  static bool Equals(const std::optional<std::string_view>& obj, const std::optional<std::string_view>& str) {
    if (!obj || !str) return !obj && !str;
    return *obj == *str;
  }

  template <typename... Args>
  static std::string Format(std::string_view obj, Args&&... args) {
    return FormatText(obj, std::forward<Args>(args)...);
  }
};

}  // namespace ZvLib
