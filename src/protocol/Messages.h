// Every message structure and element record of the protocol, generated from MessageTable.def.
//
// A message is a value object derived from MsgHead with public fields in wire order:
//   Name()              presets: numbers 0, strings and lists empty, protocol_id = kId,
//                       check_data = the integrity constant. Fill the fields, then pack once.
//   Name(frame)         parses a received frame (header first); throws CodecException when the
//                       frame is shorter than the fields. Keeps nothing of the bytes.
//   packData()          the whole frame, length and check filled in.
// A record is a plain struct carried inside lists; the message that carries it reads and writes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "protocol/MsgHead.h"
#include "protocol/MsgType.h"
#include "protocol/TableMacros.h"

namespace FishStructs {

// The wire types named in the table.
namespace wire {
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using string = std::string;
template <typename T>
using list = std::vector<T>;
}  // namespace wire

namespace detail {
// Ids by enumerator name, plus NO_ID for the one structure that has none.
struct MsgIds {
  enum : std::uint32_t {
    NO_ID = 0,
#define FISH_MSG_ID(name, value) name = value,
    FISH_MSG_TYPES(FISH_MSG_ID)
#undef FISH_MSG_ID
  };
};
}  // namespace detail

#define FISH_DECLARE_FIELD(type, field) ::FishStructs::wire::type field{};

// Records first: messages of every group carry them.
#define FISH_RECORD(name, ...)                     \
  struct name {                                    \
   private:                                        \
    using string = ::std::string;                  \
                                                   \
   public:                                         \
    FISH_FOR_EACH(FISH_DECLARE_FIELD, __VA_ARGS__) \
    bool operator==(const name&) const = default;  \
  };
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE

#define FISH_RECORD(name, ...)
#define FISH_MESSAGE(name, id, direction, ...)                  \
  class name final : public MsgHead {                           \
    using string = ::std::string; /* for list<string> fields */ \
                                                                \
   public:                                                      \
    static constexpr std::uint32_t kId = detail::MsgIds::id;    \
    FISH_FOR_EACH(FISH_DECLARE_FIELD, __VA_ARGS__)              \
    name();                                                     \
    explicit name(std::span<const std::uint8_t> frame);         \
    using MsgHead::packData;                                    \
    void packData(ByteArray& writer) override;                  \
    void getData(ByteArray& reader) override;                   \
    bool operator==(const name&) const = default;               \
  };
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE
#undef FISH_DECLARE_FIELD

}  // namespace FishStructs
