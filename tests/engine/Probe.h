// A component that records its hooks into a shared log, with optional actions per hook.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Host.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestHost.h"

namespace enginetest {

using Log = std::vector<std::string>;

// Every hook override goes through Note with its own name and matching action, so a test reads
// entries such as "p.Update" and can act from inside that hook.
class Probe : public engine::Component {
 public:
  Probe(Log* log, std::string tag) : log_(log), tag_(std::move(tag)) {}

  std::function<void(Probe&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy, onDisable, onEnable, onQuit;


 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }
  void OnApplicationQuit() override { Note("OnApplicationQuit", onQuit); }

 public:
  // Logs before running the action, so whatever the action causes appears after the hook's own
  // entry, and an action that throws still leaves that entry. A null log or an empty action is
  // skipped.
  void Note(const std::string& what, const std::function<void(Probe&)>& action = nullptr) {
    if (log_) log_->push_back(tag_ + "." + what);
    if (action) action(*this);
  }
  // Not owned: it must outlive the probe.
  Log* log_;
  std::string tag_;
};

}  // namespace enginetest
