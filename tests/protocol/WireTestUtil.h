// Helpers for the wire tests: frames written out as hex, and a bit-by-bit CRC-64/WE that shares
// nothing with the table-driven one under test.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace wiretest {

using Bytes = std::vector<std::uint8_t>;

// "00 0a ff" -> {0x00, 0x0a, 0xff}; blanks and line breaks are ignored.
inline Bytes Hex(std::string_view text) {
  Bytes out;
  int nibble = -1;
  for (char c : text) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (v < 0) continue;
    if (nibble < 0) {
      nibble = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(nibble * 16 + v));
      nibble = -1;
    }
  }
  return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes Be64(std::uint64_t v) {
  Bytes out;
  for (int k = 7; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
  return out;
}

inline std::uint64_t ReferenceCrc(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t kPoly = 0x42F0E1EBA9EA3693ull;
  std::uint64_t reg = ~0ull;
  for (std::uint8_t b : bytes) {
    reg ^= static_cast<std::uint64_t>(b) << 56;
    for (int bit = 0; bit < 8; ++bit) reg = (reg >> 63) ? (reg << 1) ^ kPoly : reg << 1;
  }
  return ~reg;
}

// The check value a frame must carry: the CRC with the constant standing in for bytes 8 to 15.
inline std::uint64_t ReferenceFrameCheck(Bytes frame, std::uint64_t constant) {
  const Bytes k = Be64(constant);
  std::copy(k.begin(), k.end(), frame.begin() + 8);
  return ReferenceCrc(frame);
}

inline std::uint64_t CheckField(const Bytes& frame) {
  std::uint64_t v = 0;
  for (int k = 8; k < 16; ++k) v = (v << 8) | frame[static_cast<std::size_t>(k)];
  return v;
}

}  // namespace wiretest
