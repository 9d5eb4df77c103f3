/*
 * Turns binary protocol frames into readable log lines and hands them to a sink or standard
 * output. The printing code is generated by including the message table three times under
 * different macros: to declare a Put for each record, to define it, and to make the switch cases
 * of DescribeFrame. Exchange builds the line around DescribeFrame's text, and Line writes it under
 * the mutex.
 */
#include "devserver/WireLog.h"

#include <iostream>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/Messages.h"
#include "protocol/MsgType.h"

namespace devserver {

// The fixed three stars also hide the length: "abc" and "abcdefgh" both give "ab***".
std::string MaskSecret(std::string_view text) {
  if (text.size() <= 2) return "***";
  return std::string(text.substr(0, 2)) + "***";
}

namespace {

using namespace FishStructs;

// Matches exact field names, so a new secret field in the message table must be added here to be
// masked.
bool IsSecretField(std::string_view name) {
  return name == "passwd" || name == "old_passwd" || name == "new_passwd" || name == "token" ||
         name == "sign" || name == "device_id";
}

// An empty secret prints as "" rather than stars, so the log still tells unset from set.
void Put(std::string& out, std::string_view name, const std::string& value) {
  out += name;
  out += '=';
  if (IsSecretField(name) && !value.empty()) {
    out += MaskSecret(value);
  } else {
    out += '"';
    out += value;
    out += '"';
  }
}

template <typename T>
requires std::is_arithmetic_v<T>
void Put(std::string& out, std::string_view name, T value) {
  out += name;
  out += '=';
  out += std::to_string(
      static_cast<std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>>(value));
}

// Declared ahead of the list template because its unqualified Put call finds overloads in this
// namespace only if they precede it; this also lets records nest in any table order.
#define FISH_RECORD(name, ...) \
  [[maybe_unused]] void Put(std::string& out, std::string_view field, const name& rec);
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE

// Elements get an empty name, so a list ids of 5 and 7 prints as ids[2]{=5; =7}, and an empty one
// as ids[0]{}.
template <typename T>
void Put(std::string& out, std::string_view name, const std::vector<T>& list) {
  out += name;
  out += '[';
  out += std::to_string(list.size());
  out += "]{";
  bool first = true;
  for (const T& element : list) {
    if (!first) out += "; ";
    first = false;
    Put(out, "", element);
  }
  out += '}';
}

// Relies on out, rec and first being in scope where it expands.
#define FISH_PUT_REC_FIELD(type, field) \
  if (!first) out += ", ";              \
  first = false;                        \
  Put(out, #field, rec.field);
#define FISH_RECORD(name, ...)                                          \
  void Put(std::string& out, std::string_view field, const name& rec) { \
    out += field;                                                       \
    out += '(';                                                         \
    bool first = true;                                                  \
    FISH_FOR_EACH(FISH_PUT_REC_FIELD, __VA_ARGS__)                      \
    out += ')';                                                         \
  }
#define FISH_MESSAGE(name, id, direction, ...)
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE

}  // namespace

std::string DescribeFrame(std::uint32_t id, std::span<const std::uint8_t> frame) {
  std::string out;
  switch (id) {
#define FISH_PUT_MSG_FIELD(type, field) \
  if (!first) out += ", ";              \
  first = false;                        \
  Put(out, #field, rec.field);
#define FISH_RECORD(name, ...)
// The constructor decodes the whole frame before any field is printed.
#define FISH_MESSAGE(name, id, direction, ...)     \
  case name::kId: {                                \
    name rec(frame);                               \
    bool first = true;                             \
    FISH_FOR_EACH(FISH_PUT_MSG_FIELD, __VA_ARGS__) \
    (void)first;                                   \
    return out;                                    \
  }
#include "protocol/MessageTable.def"
#undef FISH_RECORD
#undef FISH_MESSAGE
    default:
      return out;
  }
}

WireLog::WireLog(Sink sink) : sink_(std::move(sink)) {}

// The lock is held while the sink runs, so a sink must not log to the same WireLog.
void WireLog::Line(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (sink_) {
    sink_(text);
  } else {
    std::cout << text << std::endl;
  }
}

void WireLog::Exchange(const std::string& conn, bool received, std::uint32_t id,
                       std::span<const std::uint8_t> frame) {
  std::string line = conn + (received ? " <- " : " -> ") + std::to_string(id);
  const char* name = MsgTypeName(static_cast<MsgType>(id));
  if (id == 3) name = "KEEP_ALIVE";
  line += ' ';
  line += name ? name : "?";
  std::string fields;
  // A frame that fails to decode still gets its line, with the marker in place of fields.
  try {
    fields = DescribeFrame(id, frame);
  } catch (const CodecException&) {
    fields = "<malformed>";
  }
  line += " {" + fields + "}";
  Line(line);
}

}  // namespace devserver
