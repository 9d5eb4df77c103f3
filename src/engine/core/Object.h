// The root of everything the host owns (scene objects and components) and Ref<T>, the weak
// handle the rest of the program holds.
//
// Lifetime rules:
// - The scene owns its objects and an object owns its components (shared ownership inside the
//   host only). Everything else holds a Ref<T>, which reads as null once the target is
//   destroyed, even while the memory still exists.
// - Destroy() marks and queues: the target stays alive until the destroy pass of the frame.
//   DestroyImmediate() detaches and marks at once; the memory is freed after the running host
//   callback returns, so a component may destroy itself inside its own callback.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { NoteGone(); }

  // For a component: its scene object's name.
  virtual const std::string& GetName() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  // True from the moment destruction takes effect (the destroy pass, or DestroyImmediate).
  bool IsDestroyed() const { return destroyed_; }
  // Unique per object for the whole run.
  int GetInstanceID() const { return instanceId_; }

  // Moves on whenever any object's destruction takes effect or any object is freed. A Ref
  // found alive stays alive while this is unchanged, so code that looks at many Refs every
  // frame need look again only after it moved.
  static std::uint64_t lifeEpoch() { return lifeEpoch_.load(std::memory_order_relaxed); }

 protected:
  friend class Host;
  friend class SceneObject;
  void MarkDestroyed() {
    destroyed_ = true;
    NoteGone();
  }
  std::string name_;
  bool destroyed_ = false;

 private:
  static int NextInstanceId();
  static void NoteGone() { lifeEpoch_.fetch_add(1, std::memory_order_relaxed); }
  // Starts above 0, so 0 can mean "never found alive".
  inline static std::atomic<std::uint64_t> lifeEpoch_{1};
  int instanceId_ = NextInstanceId();
};

// A weak handle to a host object. Null when empty, when the object was freed, or when its
// destruction has taken effect.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) { Reset(p); }  // NOLINT: a Ref is made from the object itself
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : weak_(o.weak_), object_(o.object_), raw_(o.raw_) {}  // NOLINT

  // Reading needs no complete type (a header may hold a Ref to a forward-declared class).
  T* get() const {
    if (!raw_ || weak_.expired()) return nullptr;
    return object_->IsDestroyed() ? nullptr : raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Identity of the referenced object, valid even after it is gone (compares handles).
  const void* address() const { return raw_; }
  bool operator==(const Ref& o) const { return raw_ == o.raw_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  // Needs the complete type. The object must already be owned by the host (not in its
  // constructor).
  void Reset(T* p = nullptr) {
    raw_ = p;
    if (p) {
      object_ = static_cast<const Object*>(p);
      weak_ = const_cast<Object*>(object_)->weak_from_this();
    } else {
      object_ = nullptr;
      weak_.reset();
    }
  }

 private:
  template <typename U>
  friend class Ref;
  std::weak_ptr<Object> weak_;
  const Object* object_ = nullptr;
  T* raw_ = nullptr;
};

// The null test the system uses everywhere: null, freed or destroyed.
template <typename T>
bool IsNullOrDestroyed(const Ref<T>& r) {
  return r.get() == nullptr;
}

}  // namespace engine
