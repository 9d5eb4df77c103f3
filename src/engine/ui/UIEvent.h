// The toolkit's multicast callbacks (onClick, onValueChanged, onEndEdit, ...). Invoke calls
// the listeners present when it starts, in the order they were added; a listener removed
// during the call is skipped, one added during it waits for the next call.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine::ui {

template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener (never 0); an empty function is ignored (0).
  int AddListener(Listener fn) {
    if (!fn) return 0;
    int id = nextId_++;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), true}));
    return id;
  }
  void RemoveListener(int id) {
    for (auto& e : entries_)
      if (e->id == id) e->live = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](auto& e) { return e->id == id; }),
                   entries_.end());
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  void Invoke(Args... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (e->live) e->fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace engine::ui
