// A scratch list for code that may run inside itself (an event handler sending another event,
// an animation event advancing another animator): one vector kept per nesting level and per
// element type, so a snapshot taken at every level reuses its memory from call to call.
// The list is cleared when the scope ends, so it keeps nothing alive. Per thread.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <typename T>
class NestedBuffer {
 public:
  NestedBuffer() {
    auto& levels = Levels();
    if (Depth() == levels.size()) levels.push_back(std::make_unique<std::vector<T>>());
    list_ = levels[Depth()++].get();
  }
  ~NestedBuffer() {
    list_->clear();
    --Depth();
  }
  NestedBuffer(const NestedBuffer&) = delete;
  NestedBuffer& operator=(const NestedBuffer&) = delete;

  std::vector<T>& list() { return *list_; }

 private:
  static std::vector<std::unique_ptr<std::vector<T>>>& Levels() {
    thread_local std::vector<std::unique_ptr<std::vector<T>>> levels;
    return levels;
  }
  static std::size_t& Depth() {
    thread_local std::size_t depth = 0;
    return depth;
  }
  std::vector<T>* list_;
};

}  // namespace engine
