// One log line per exchange: the connection, the direction, the message id and name and every
// decoded field. Secrets (passwords, tokens, signatures, device ids) show their first two
// characters only.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace devserver {

// "ab***" for "abcdef"; texts of two characters or fewer become "***" alone.
std::string MaskSecret(std::string_view text);

// The fields of a frame's structure as "name=value, ..."; lists show their length and elements.
// Empty for an id without a structure; throws FishStructs::CodecException for a frame too short.
std::string DescribeFrame(std::uint32_t id, std::span<const std::uint8_t> frame);

class WireLog {
 public:
  using Sink = std::function<void(const std::string&)>;
  explicit WireLog(Sink sink = {});

  void Line(const std::string& text);
  // "<conn> <- 10501 PROTO_CLIREQ_AUTHORIZE_V2 {fields}" for a frame received ("<-") or sent ("->").
  void Exchange(const std::string& conn, bool received, std::uint32_t id,
                std::span<const std::uint8_t> frame);

 private:
  std::mutex mutex_;
  Sink sink_;
};

}  // namespace devserver
