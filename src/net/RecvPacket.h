// The buffer of one incoming frame. The network manager pools them; frames of up to
// NORMAL_LEN bytes are assembled in the buffer's own array, longer ones in an array of exactly
// the frame's length.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ZvLib {

class RecvPacket {
 public:
  static constexpr int NORMAL_LEN = 256;

  int nLen = 0;     // frame length from its first 4 bytes
  int nMsgId = 0;   // message id from bytes 4 to 7
  int nOffset = 0;  // bytes of the frame received so far

  RecvPacket() : defData_(NORMAL_LEN) {}
  RecvPacket(const RecvPacket&) = delete;
  RecvPacket& operator=(const RecvPacket&) = delete;

  // Where the frame is assembled: the own array, or the large one after UseLength.
  std::span<std::uint8_t> data() {
    return large_.empty() ? std::span<std::uint8_t>(defData_) : std::span<std::uint8_t>(large_);
  }
  std::span<const std::uint8_t> data() const {
    return large_.empty() ? std::span<const std::uint8_t>(defData_) : std::span<const std::uint8_t>(large_);
  }
  // The complete frame: exactly its first nLen bytes.
  std::span<const std::uint8_t> frame() const { return data().first(static_cast<std::size_t>(nLen)); }
  bool usesOwnArray() const { return large_.empty(); }

  // Makes room for a frame of `length` bytes: an array of exactly that size when the own array
  // is too short, keeping the bytes received so far. The caller has checked the length.
  void UseLength(int length) {
    if (length <= NORMAL_LEN) return;
    std::vector<std::uint8_t> large(static_cast<std::size_t>(length));
    auto own = std::span<const std::uint8_t>(defData_).first(static_cast<std::size_t>(nOffset));
    std::copy(own.begin(), own.end(), large.begin());
    large_ = std::move(large);
  }

  // Back to an empty buffer on the own array.
  void Clear() {
    nLen = 0;
    nMsgId = 0;
    nOffset = 0;
    large_ = {};
  }

 private:
  std::vector<std::uint8_t> defData_;
  std::vector<std::uint8_t> large_;
};

}  // namespace ZvLib
