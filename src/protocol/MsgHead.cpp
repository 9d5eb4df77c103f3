#include "protocol/MsgHead.h"

#include <algorithm>

namespace FishStructs {

void MsgHead::packData(ByteArray& writer) {
  packHeader(writer);
  packTail(writer);
}

void MsgHead::getData(ByteArray& reader) { getHeader(reader); }

std::vector<std::uint8_t> MsgHead::packData() {
  ByteArray writer;
  packData(writer);
  return writer.takeBytes();
}

void MsgHead::packHeader(ByteArray& writer) const {
  writer.write(data_len);
  writer.write(protocol_id);
  writer.write(check_data);
}

void MsgHead::packTail(ByteArray& writer) {
  data_len = static_cast<std::uint32_t>(writer.size());
  writer.update(data_len, 0);
  // The check is always computed with the integrity constant in the check field, whatever
  // check_data held: a structure packed a second time (a resend) gives the same valid frame
  // instead of one computed over its earlier check value.
  writer.update(Crc64::CRC64::DEFAULT_CHECK_CODE, 8);
  check_data = Crc64::CRC64::Compute(writer.bytes());
  writer.update(check_data, 8);
}

void MsgHead::getHeader(ByteArray& reader) {
  const auto start = static_cast<std::size_t>(reader.readPos());
  reader.read(data_len);
  reader.read(protocol_id);
  reader.read(check_data);
  // A length below the header's own size bounds the body to nothing.
  reader.limitTo(start + std::max<std::size_t>(data_len, kHeaderSize));
}

}  // namespace FishStructs
