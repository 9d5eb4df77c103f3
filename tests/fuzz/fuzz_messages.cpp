// Parses arbitrary bytes as a structure the servers send, and runs the frame check on them.
// The structure is the one whose id the frame's header carries; for an id that none has, the id
// picks one, so every structure is reached. (Parsing each input as all of them at once made each
// run so wide that the fuzzer spent its time on bookkeeping.)
// The only acceptable failure is the codec's own exception; anything else escapes and aborts.
// A structure that parses must pack and parse back to itself.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/Crc64.h"
#include "protocol/Messages.h"

namespace {

template <typename M>
void ParseAs(std::span<const std::uint8_t> bytes) {
  try {
    M msg(bytes);
    M copy = msg;
    std::vector<std::uint8_t> frame;
    try {
      frame = copy.packData();
    } catch (const FishStructs::CodecException&) {
      return;  // a parsed text whose replacement characters make it too long for a 16-bit count
    }
    M again(frame);
    // Header fields differ by design (length and check of the new frame); the fields must not.
    again.data_len = msg.data_len;
    again.check_data = msg.check_data;
    again.protocol_id = msg.protocol_id;
    if (!(again == msg)) std::abort();
    if (!Crc64::CRC64::CheckCrc64(frame)) std::abort();
  } catch (const FishStructs::CodecException&) {
  }
}

struct Parser {
  std::uint32_t id;
  void (*parse)(std::span<const std::uint8_t>);
};

constexpr Parser kParsers[] = {
#define FISH_RECORD(name, ...)
#define FISH_PARSE_ToClient(name) {FishStructs::name::kId, &ParseAs<FishStructs::name>},
#define FISH_PARSE_ToServer(name)
#define FISH_MESSAGE(name, id, direction, ...) FISH_PARSE_##direction(name)
#include "protocol/MessageTable.def"
#undef FISH_MESSAGE
#undef FISH_RECORD
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    (void)Crc64::CRC64::CheckCrc64(bytes);
  } catch (const FishStructs::CodecException&) {
  }
  if (size < 8) return 0;
  const std::uint32_t id = (std::uint32_t{data[4]} << 24) | (std::uint32_t{data[5]} << 16) |
                           (std::uint32_t{data[6]} << 8) | data[7];
  const Parser* chosen = &kParsers[id % std::size(kParsers)];
  for (const Parser& p : kParsers) {
    if (p.id == id) chosen = &p;
  }
  chosen->parse(bytes);
  return 0;
}
