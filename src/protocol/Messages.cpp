#include "protocol/Messages.h"

namespace FishStructs {

namespace {

// Field codecs: each wire type with the codec operation of its own type.
template <typename T>
void put(ByteArray& writer, const T& value) {
  writer.write(value);
}
template <typename T>
void get(ByteArray& reader, T& value) {
  reader.read(value);
}

#define FISH_RECORD(name, ...)                                   \
  [[maybe_unused]] void put(ByteArray& writer, const name& rec); \
  [[maybe_unused]] void get(ByteArray& reader, name& rec);
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE

// A list is its uint32 count, then each element. Parsing appends element by element: the count
// only bounds the loop, so a count larger than the frame fails at the first missing byte instead
// of allocating ahead of the data.
template <typename T>
void put(ByteArray& writer, const std::vector<T>& list) {
  writer.write(static_cast<std::uint32_t>(list.size()));
  for (const T& element : list) put(writer, element);
}
template <typename T>
void get(ByteArray& reader, std::vector<T>& list) {
  std::uint32_t count = 0;
  reader.read(count);
  list.clear();
  for (std::uint32_t k = 0; k < count; ++k) {
    T element{};
    get(reader, element);
    list.push_back(std::move(element));
  }
}

#define FISH_PUT_RECORD_FIELD(type, field) put(writer, rec.field);
#define FISH_GET_RECORD_FIELD(type, field) get(reader, rec.field);
#define FISH_RECORD(name, ...)                                                                       \
  void put(ByteArray& writer, const name& rec) { FISH_FOR_EACH(FISH_PUT_RECORD_FIELD, __VA_ARGS__) } \
  void get(ByteArray& reader, name& rec) { FISH_FOR_EACH(FISH_GET_RECORD_FIELD, __VA_ARGS__) }
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE

}  // namespace

#define FISH_PUT_FIELD(type, field) put(writer, field);
#define FISH_GET_FIELD(type, field) get(reader, field);
#define FISH_RECORD(name, ...)
#define FISH_MESSAGE(name, id, direction, ...)      \
  name::name() { protocol_id = kId; }               \
  name::name(std::span<const std::uint8_t> frame) { \
    ByteArray reader(frame, 0);                     \
    name::getData(reader);                          \
  }                                                 \
  void name::packData(ByteArray& writer) {          \
    packHeader(writer);                             \
    FISH_FOR_EACH(FISH_PUT_FIELD, __VA_ARGS__)      \
    packTail(writer);                               \
  }                                                 \
  void name::getData(ByteArray& reader) {           \
    getHeader(reader);                              \
    FISH_FOR_EACH(FISH_GET_FIELD, __VA_ARGS__)      \
  }
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE

}  // namespace FishStructs
