#include "protocol/Crc64.h"

#include <isa-l/crc64.h>

#include <string>

#include "protocol/ByteArray.h"

namespace Crc64 {

namespace {

using Table = std::array<std::uint64_t, 256>;

// Slice k holds the effect of a byte followed by k zero bytes, so eight input bytes can be folded
// into the register with eight independent lookups. Slice 0 is the byte-at-a-time table.
constexpr std::array<Table, 8> MakeSlices() {
  std::array<Table, 8> t{};
  for (std::uint64_t i = 0; i < 256; ++i) {
    std::uint64_t reg = i << 56;
    for (int bit = 0; bit < 8; ++bit) {
      reg = (reg & (1ull << 63)) ? (reg << 1) ^ CRC64::kPolynomial : reg << 1;
    }
    t[0][i] = reg;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      const std::uint64_t prev = t[k - 1][i];
      t[k][i] = t[0][prev >> 56] ^ (prev << 8);
    }
  }
  return t;
}

constexpr std::array<Table, 8> kSlices = MakeSlices();

inline std::uint64_t LoadBig64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int k = 0; k < 8; ++k) v = (v << 8) | p[k];
  return v;
}

}  // namespace

const std::array<std::uint64_t, 256>& CRC64::s_CRC64Table() { return kSlices[0]; }

std::uint64_t CRC64::Update(std::uint64_t reg, std::span<const std::uint8_t> bytes) {
  // The library takes and returns the finished form (it inverts on the way in and out).
  if (bytes.empty()) return reg;
  return ~crc64_ecma_norm(~reg, bytes.data(), bytes.size());
}

std::uint64_t CRC64::UpdateTable(std::uint64_t reg, std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  while (n >= 8) {
    const std::uint64_t x = reg ^ LoadBig64(p);
    reg = kSlices[7][x >> 56] ^ kSlices[6][(x >> 48) & 0xFF] ^ kSlices[5][(x >> 40) & 0xFF] ^
          kSlices[4][(x >> 32) & 0xFF] ^ kSlices[3][(x >> 24) & 0xFF] ^ kSlices[2][(x >> 16) & 0xFF] ^
          kSlices[1][(x >> 8) & 0xFF] ^ kSlices[0][x & 0xFF];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) reg = kSlices[0][((reg >> 56) ^ *p++) & 0xFF] ^ (reg << 8);
  return reg;
}

std::uint64_t CRC64::Compute(std::span<const std::uint8_t> bytes) { return Finish(Update(kInit, bytes)); }

bool CRC64::CheckCrc64(std::span<const std::uint8_t> frame) {
  if (frame.size() < 16) {
    throw FishStructs::CodecException("CheckCrc64: " + std::to_string(frame.size()) +
                                      " bytes cannot hold a frame header");
  }
  std::uint32_t dataLen = 0;
  for (int k = 0; k < 4; ++k) dataLen = (dataLen << 8) | frame[static_cast<std::size_t>(k)];
  if (dataLen < 16 || dataLen > frame.size()) {
    throw FishStructs::CodecException("CheckCrc64: frame length " + std::to_string(dataLen) +
                                      " outside 16.." + std::to_string(frame.size()));
  }
  const std::uint64_t received = LoadBig64(frame.data() + 8);
  std::uint8_t constant[8];
  for (int k = 0; k < 8; ++k) constant[k] = static_cast<std::uint8_t>(DEFAULT_CHECK_CODE >> (8 * (7 - k)));
  // The same CRC as over a copy with the constant written into bytes 8 to 15, without the copy.
  std::uint64_t reg = Update(kInit, frame.first(8));
  reg = Update(reg, constant);
  reg = Update(reg, frame.subspan(16, dataLen - 16));
  return Finish(reg) == received;
}

std::uint64_t CRC64::ComputeAsAsciiString(std::string_view text) {
  const std::string utf8 = FishStructs::SanitizeUtf8(text);
  std::string ascii;
  ascii.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(utf8[i]);
    if (b < 0x80) {
      ascii.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + ('a' - 'A')) : static_cast<char>(b));
    } else if (b >= 0xF0) {
      ascii.append("??");  // a character beyond the 16-bit range counts as two
    } else if (b >= 0xC0) {
      ascii.push_back('?');
    }
  }
  return Compute(std::span(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size()));
}

}  // namespace Crc64
