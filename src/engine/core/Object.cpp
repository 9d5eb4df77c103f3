/*
 * Numbers objects from 1 upward; the atomic counter keeps ids distinct across threads.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

int Object::NextInstanceId() {
  static std::atomic<int> next{1};
  return next++;
}

}  // namespace engine
