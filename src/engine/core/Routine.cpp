/*
 * Draws coroutine frames from the kept blocks; the sized delete passes on the size that finds the
 * frame's class again.
 */
#include "engine/core/Routine.h"

#include "engine/core/KeptBlocks.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t size) { return TakeKeptBlock(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  GiveKeptBlock(frame, size);
}

}  // namespace engine
