// Assembles one frame from a byte stream in three steps: the 4-byte length, the 4-byte id, then
// the rest of the frame. A short read continues the field it is in. The length is checked
// before anything is allocated for the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "net/RecvPacket.h"

namespace ZvLib {

class FrameAssembler {
 public:
  static constexpr int LEN_PACKLEN = 4;
  static constexpr int LEN_MSGID = 4;
  // A frame is at least its 16-byte header; the bound admits every message the servers send
  // (the longest lists of mails, ranks or notices are tens of kilobytes).
  static constexpr std::uint32_t kMinFrameLen = 16;
  static constexpr std::uint32_t kMaxFrameLen = 1u << 20;

  enum class Step { NeedMore, Complete, BadLength };

  // Starts a frame in the given (cleared) buffer.
  void Begin(std::unique_ptr<RecvPacket> packet);
  bool Active() const { return packet_ != nullptr; }

  // Where the next bytes go: exactly the bytes still missing from the field being read.
  // Empty when no frame is active.
  std::span<std::uint8_t> NextBuffer();

  // Accounts for n bytes written at NextBuffer() (n is at most its size). BadLength leaves the
  // frame active; the caller drops it with Reset.
  Step Commit(std::size_t n);

  // Copies bytes from a chunk into the frame, field by field, until the chunk is used up or the
  // frame ends. Returns how many bytes were taken; `step` tells where the frame stands.
  std::size_t Feed(std::span<const std::uint8_t> bytes, Step& step);

  // The complete frame, leaving the assembler idle.
  std::unique_ptr<RecvPacket> Take() { return std::move(packet_); }
  // Lets go of the frame being assembled.
  void Reset() { packet_.reset(); }

  const RecvPacket* packet() const { return packet_.get(); }

 private:
  std::unique_ptr<RecvPacket> packet_;
};

}  // namespace ZvLib
