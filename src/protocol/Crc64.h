// CRC-64/WE (polynomial 0x42F0E1EBA9EA3693, initial value and final XOR all ones, most significant
// bit first) and the frame check built on it. Compute and Update run on ISA-L's crc64_ecma_norm
// (the same CRC, carry-less multiplication where the processor has it); the table-driven form
// stays available as UpdateTable. Safe to call from any thread: the tables are built at compile
// time and only read.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ZvBuildSettings.h"

namespace Crc64 {

class CRC64 {
 public:
  static constexpr std::uint64_t kPolynomial = 0x42F0E1EBA9EA3693ull;
  // Sits in a frame's check field while the frame's CRC is computed, on both sides. It must be the
  // servers' value; it is a build setting and never logged.
  static constexpr std::uint64_t DEFAULT_CHECK_CODE = ZvBuild::kDefaultCheckCode;

  // The byte-at-a-time table: entry i is the register after shifting i (in the top byte) eight times.
  static const std::array<std::uint64_t, 256>& s_CRC64Table();

  // CRC of all the bytes (0 for none).
  static std::uint64_t Compute(std::span<const std::uint8_t> bytes);
  // The register form, for a CRC computed over several pieces: start from kInit, feed every
  // piece in order, finish with Finish.
  static constexpr std::uint64_t kInit = ~0ull;
  static std::uint64_t Update(std::uint64_t reg, std::span<const std::uint8_t> bytes);
  // The same register step from the tables, eight bytes at a time (no library).
  static std::uint64_t UpdateTable(std::uint64_t reg, std::span<const std::uint8_t> bytes);
  static constexpr std::uint64_t Finish(std::uint64_t reg) { return ~reg; }

  // True when the frame at the start of the bytes passes the frame check: the CRC of its first
  // data_len bytes, with the integrity constant standing in for bytes 8 to 15, equals the check
  // value it carries. A data_len below 16 or beyond the bytes given throws FishStructs::CodecException.
  static bool CheckCrc64(std::span<const std::uint8_t> frame);

  // CRC of the ASCII form of the lower-cased text (a character outside ASCII counts as '?').
  static std::uint64_t ComputeAsAsciiString(std::string_view text);
};

}  // namespace Crc64
