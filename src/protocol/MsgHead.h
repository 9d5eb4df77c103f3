// The 16-byte header that opens every frame, and the base of every message structure.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "protocol/ByteArray.h"
#include "protocol/Crc64.h"

namespace FishStructs {

class MsgHead {
 public:
  static constexpr int kHeaderSize = 16;

  // Wire order at frame offsets 0, 4 and 8.
  std::uint32_t data_len = 0;     // whole frame, header included
  std::uint32_t protocol_id = 0;  // a MsgType value (3 for the keep-alive)
  std::uint64_t check_data = Crc64::CRC64::DEFAULT_CHECK_CODE;

  MsgHead() = default;
  MsgHead(const MsgHead&) = default;
  MsgHead& operator=(const MsgHead&) = default;
  MsgHead(MsgHead&&) = default;
  MsgHead& operator=(MsgHead&&) = default;
  virtual ~MsgHead() = default;

  // Header, the structure's fields, then the length and check filled in. The base alone packs
  // the bare 16-byte header (the keep-alive frame).
  virtual void packData(ByteArray& writer);
  // Header, then the structure's fields. Checks nothing; bytes after the last field stay unread.
  virtual void getData(ByteArray& reader);

  // The whole frame, packed by the virtual packData into a fresh writer.
  std::vector<std::uint8_t> packData();

  void packHeader(ByteArray& writer) const;
  // Sets data_len to the frame's length and check_data to its CRC, and writes both into the frame.
  void packTail(ByteArray& writer);
  // Reads the three header fields and bounds the reader by data_len, so that a frame lying in a
  // larger, reused buffer never reads the bytes after it.
  void getHeader(ByteArray& reader);

  bool operator==(const MsgHead&) const = default;
};

}  // namespace FishStructs
