// The one registry through which a lower library reaches a service that a higher library
// implements.
//
// The rule: the interface IT lives in the lowest library that needs the service; the library
// that implements it registers it here once at start-up (src/app's wiring calls each
// implementer's Register* function), and no code reaches a higher layer any other way. Until
// the service is registered (and in tests that register nothing) Get() answers null and logs
// one warning per interface; Call() then reports that it did nothing by returning false.
// Registering again replaces the earlier source (a test's stand-in, a recreated manager).
// Main thread only, apart from Get on services whose interface says otherwise.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

namespace ZvLib {

namespace detail {
// Logs "service <name> asked for before it was registered" at warning level.
void WarnServiceMissing(const std::type_info& type);
}  // namespace detail

template <typename IT>
class ServiceSource {
 public:
  using Source = std::function<IT*()>;

  // `get` returns the live service, creating it as its Instance does; `existing`, when given,
  // returns it only when it already exists. Empty functions remove the source.
  static void Set(Source get, Source existing = {}) {
    Get_() = std::move(get);
    Existing_() = std::move(existing);
    Warned_() = false;
  }
  // A fixed object that outlives its registration (null removes it). Not owning: the
  // registrant unregisters before destroying the object.
  static void Register(IT* service) {
    if (service)
      Set([service] { return service; });
    else
      Set({});
  }
  // Removes the source, but only while it is still `service` (a newer registrant stays).
  static void Unregister(IT* service) {
    if (Peek() == service) Set({});
  }
  static bool IsRegistered() { return static_cast<bool>(Get_()); }

  // The service; null (with the one warning) when nothing is registered.
  static IT* Get() {
    auto& s = Get_();
    if (!s) {
      WarnOnce();
      return nullptr;
    }
    return s();
  }
  // The service only when it already exists (without an `existing` source, the same as Get).
  // A registered service that is not created yet is a normal answer and logs nothing.
  static IT* Existing() {
    auto& e = Existing_();
    return e ? e() : Get();
  }
  // The service without the warning, for callers where its absence is a normal state.
  static IT* Peek() {
    auto& s = Get_();
    return s ? s() : nullptr;
  }
  // Runs `fn(service)`; false when there is no service, so that the caller can tell.
  template <typename F>
  static bool Call(F&& fn) {
    IT* service = Get();
    if (!service) return false;
    std::forward<F>(fn)(*service);
    return true;
  }

 private:
  static void WarnOnce() {
    if (Warned_()) return;
    Warned_() = true;
    detail::WarnServiceMissing(typeid(IT));
  }
  static Source& Get_() {
    static Source s;
    return s;
  }
  static Source& Existing_() {
    static Source s;
    return s;
  }
  static bool& Warned_() {
    static bool warned = false;
    return warned;
  }
};

}  // namespace ZvLib
