// Plain singletons: Singleton<T> and Singleton<T, IT> (the instance handed out as its
// interface IT).
//
// T derives from Singleton<T> (or Singleton<T, IT>, which derives from IT), keeps its
// parameterless constructor private and befriends its base:
//   class ClientInfo : public ZvLib::Singleton<ClientInfo> {
//     friend class ZvLib::Singleton<ClientInfo>;
//     ClientInfo() = default;
//   };
// Instance() constructs T on first use, calls its Init once, and only then publishes it, so
// a constructor or Init that throws leaves no instance (the next Instance tries again).
// The instance lives for the rest of the program (Release runs only if a test discards it).
// Main thread only.
#pragma once

#include <memory>
#include <typeinfo>
#include <type_traits>

namespace ZvLib {

namespace detail {
// The hooks of every plain singleton.
class SingletonHooks {
 public:
  virtual ~SingletonHooks() = default;
  virtual void Init() {}
  virtual void Release() {}
};
// Stands in for the interface of a singleton handed out as itself.
struct NoInterface {};
// Logs that a singleton class can be made by anyone, by its (mangled) type name.
void ReportPublicConstructor(const char* typeName);
}  // namespace detail

template <typename T, typename IT = void>
class Singleton : public std::conditional_t<std::is_void_v<IT>, detail::NoInterface, IT>,
                  public detail::SingletonHooks {
  // What Instance hands out: the interface, or T itself when there is none.
  using Handle = std::conditional_t<std::is_void_v<IT>, T, IT>;

 public:
  static Handle* Instance() {
    if (!s_instance) Create();
    return s_instance;
  }
  static bool IsCreatedInstance() { return s_instance != nullptr; }

  // A development check: a singleton class keeps its parameterless constructor to itself, so
  // that no second instance can be made beside Instance. Logs an error when T's is public;
  // always true. Nothing calls it in the running client.
  static bool TestPubConstructor() {
    if constexpr (std::is_default_constructible_v<T>) detail::ReportPublicConstructor(typeid(T).name());
    return true;
  }
  static bool testPubConstructor() { return TestPubConstructor(); }

  // Tests only: calls Release and discards the instance, so that the next Instance makes a new one.
  static void DiscardInstanceForTests() {
    auto& owned = Owned();
    if (!owned) return;
    owned->Release();
    s_instance = nullptr;
    owned.reset();
  }

 protected:
  Singleton() = default;

 private:
  static void Create() {
    std::unique_ptr<T> made(new T());
    static_cast<detail::SingletonHooks*>(made.get())->Init();
    s_instance = made.get();
    Owned() = std::move(made);
  }
  static inline Handle* s_instance = nullptr;
  // Never destroyed at exit: worker threads and late callers may still reach the instance.
  static std::unique_ptr<T>& Owned() {
    static auto* owned = new std::unique_ptr<T>();
    return *owned;
  }
};

}  // namespace ZvLib
