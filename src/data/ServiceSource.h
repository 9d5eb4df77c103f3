// Where a lower library finds a service that a higher one implements. The implementer registers
// a source at start-up; until then (and in tests that register nothing) Get() is null and the
// callers take their "not there" path. Main thread only.
#pragma once

#include <functional>
#include <utility>

namespace ZvLib {

template <typename IT>
class ServiceSource {
 public:
  using Source = std::function<IT*()>;

  // `get` returns the live service, creating it as its Instance does; `existing`, when given,
  // returns it only when it already exists. Empty functions remove the source.
  static void Set(Source get, Source existing = {}) {
    Get_() = std::move(get);
    Existing_() = std::move(existing);
  }
  static IT* Get() {
    auto& s = Get_();
    return s ? s() : nullptr;
  }
  // The service only when it already exists (without an `existing` source, the same as Get).
  static IT* Existing() {
    auto& e = Existing_();
    return e ? e() : Get();
  }

 private:
  static Source& Get_() {
    static Source s;
    return s;
  }
  static Source& Existing_() {
    static Source s;
    return s;
  }
};

}  // namespace ZvLib
