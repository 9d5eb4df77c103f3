/*
 * Encodes and decodes the binary fields of a message, with integers most significant byte first
 * and floating-point values least significant byte first. Writes append to one growing buffer,
 * whose bytes can later be overwritten or shifted by an insert. Reads advance a shared position
 * through a held range, and the bounds check in take stops them at the limit. Text passes through
 * the UTF-8 repair in both directions, so malformed input never comes out of a string read.
 * Anything that does not fit is reported by throwing CodecException.
 */
#include "protocol/ByteArray.h"

#include <bit>
#include <cstring>
#include <limits>

namespace FishStructs {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is malformed; on failure
// `consumed` is the length of the maximal invalid subpart (at least 1), which becomes one U+FFFD.
std::size_t ValidSequence(std::string_view s, std::size_t i, std::size_t& consumed) {
  const auto b = static_cast<std::uint8_t>(s[i]);
  std::size_t len = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only start overlong forms of ASCII; they fall to the
  // last branch with stray continuation bytes and F5 to FF.
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b == 0xE0) {
    // A second byte below A0 would encode a value under U+0800, which must use the two-byte form.
    len = 3, lo = 0xA0;
  } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
    len = 3;
  } else if (b == 0xED) {
    len = 3, hi = 0x9F;  // no encoded surrogates
  } else if (b == 0xF0) {
    // A second byte below 90 would encode a value under U+10000, which belongs in three bytes.
    len = 4, lo = 0x90;
  } else if (b >= 0xF1 && b <= 0xF3) {
    len = 4;
  } else if (b == 0xF4) {
    // F4 8F BF BF is U+10FFFF, the last code point, so a higher second byte is refused.
    len = 4, hi = 0x8F;
  } else {
    consumed = 1;
    return 0;
  }
  std::size_t k = 1;
  for (; k < len; ++k) {
    if (i + k >= s.size()) break;
    const auto c = static_cast<std::uint8_t>(s[i + k]);
    const std::uint8_t min = k == 1 ? lo : 0x80;
    const std::uint8_t max = k == 1 ? hi : 0xBF;
    if (c < min || c > max) break;
  }
  if (k == len) return len;
  // For E2 82 41 the loop stops at k = 2, so E2 82 becomes one replacement and the 41 is read
  // afresh as 'A'.
  consumed = k;
  return 0;
}

}  // namespace

namespace {

// Length of the valid UTF-8 prefix of s (all of it for valid text).
std::size_t ValidPrefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<std::uint8_t>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t consumed = 0;
    const std::size_t len = ValidSequence(s, i, consumed);
    if (len == 0) return i;
    i += len;
  }
  return i;
}

void AppendSanitized(std::string& out, std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<std::uint8_t>(s[i]) < 0x80) {
      out.push_back(s[i++]);
      continue;
    }
    std::size_t consumed = 0;
    const std::size_t len = ValidSequence(s, i, consumed);
    if (len != 0) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out.append(kReplacement);
      i += consumed;
    }
  }
}

}  // namespace

std::string SanitizeUtf8(std::string_view s) {
  // One scan settles the valid case with a plain copy; the rebuild below runs only when something
  // must be replaced.
  if (ValidPrefix(s) == s.size()) return std::string(s);
  std::string out;
  // A single bad byte turns into three, so the result can outgrow the input; the extra 8 bytes
  // absorb a few replacements before the string has to grow.
  out.reserve(s.size() + 8);
  AppendSanitized(out, s);
  return out;
}

ByteArray::ByteArray() { writeBytes_.reserve(kInitialCapacity); }

ByteArray::ByteArray(std::span<const std::uint8_t> bytes, int startPos)
    : readBytes_(bytes), limit_(bytes.size()) {
  // The sign is checked before the cast, which would turn a negative start into a huge offset. A
  // start beyond the end is accepted, but remaining() is then 0 and reading any byte throws.
  if (startPos < 0) throw CodecException("ByteArray: negative start position");
  readPos_ = static_cast<std::size_t>(startPos);
}

// readBytes_ views ownedText_, so ownedText_ must stay declared before it in the class: members
// are initialised in declaration order.
ByteArray::ByteArray(std::string_view text, int startPos)
    : ownedText_(text.begin(), text.end()), readBytes_(ownedText_), limit_(ownedText_.size()) {
  if (startPos < 0) throw CodecException("ByteArray: negative start position");
  readPos_ = static_cast<std::size_t>(startPos);
}

template <typename U>
void ByteArray::writeBig(U value) {
  std::uint8_t buf[sizeof(U)];
  for (std::size_t k = 0; k < sizeof(U); ++k) {
    // Shifts start from the top byte: the 16-bit value 0x1234 is shifted by 8, then 0, giving 12
    // 34.
    buf[k] = static_cast<std::uint8_t>(value >> (8 * (sizeof(U) - 1 - k)));
  }
  writeBytes_.insert(writeBytes_.end(), buf, buf + sizeof(U));
}

void ByteArray::write(std::uint8_t value) { writeBytes_.push_back(value); }
void ByteArray::write(std::int16_t value) { writeBig(static_cast<std::uint16_t>(value)); }
void ByteArray::write(std::uint16_t value) { writeBig(value); }
void ByteArray::write(std::int32_t value) { writeBig(static_cast<std::uint32_t>(value)); }
void ByteArray::write(std::uint32_t value) { writeBig(value); }
void ByteArray::write(std::int64_t value) { writeBig(static_cast<std::uint64_t>(value)); }
void ByteArray::write(std::uint64_t value) { writeBig(value); }

void ByteArray::write(float value) {
  // The raw IEEE bits are sent lowest byte first: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) writeBytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
}

void ByteArray::write(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int k = 0; k < 8; ++k) writeBytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
}

void ByteArray::write(std::string_view text) {
  // Valid text (the usual case) is copied straight into the frame.
  std::string sanitized;
  if (ValidPrefix(text) != text.size()) {
    sanitized = SanitizeUtf8(text);
    // The view now points into sanitized, which is declared outside this block so that it lives
    // until the bytes are copied.
    text = sanitized;
  }
  // The size is checked after the repair, since replacements can lengthen the text, and before
  // anything is written, so a throw leaves the buffer as it was.
  if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw CodecException("ByteArray: text of " + std::to_string(text.size()) +
                         " bytes does not fit a 16-bit count");
  }
  write(static_cast<std::uint16_t>(text.size()));
  writeBytes_.insert(writeBytes_.end(), text.begin(), text.end());
}

void ByteArray::write(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw CodecException("ByteArray: byte array of " + std::to_string(bytes.size()) +
                         " bytes does not fit a 16-bit count");
  }
  write(static_cast<std::uint16_t>(bytes.size()));
  writeBytes_.insert(writeBytes_.end(), bytes.begin(), bytes.end());
}

void ByteArray::checkWritten(int position, std::size_t n, const char* what) const {
  // The end of the range may equal the buffer size. With 10 bytes written, a 4-byte update is
  // accepted at position 6 and refused at 7.
  if (position < 0 || static_cast<std::size_t>(position) + n > writeBytes_.size()) {
    throw CodecException(std::string("ByteArray: ") + what + " at " + std::to_string(position) +
                         " beyond the " + std::to_string(writeBytes_.size()) + " bytes written");
  }
}

void ByteArray::update(std::uint32_t value, int position) {
  checkWritten(position, 4, "update of 4 bytes");
  for (int k = 0; k < 4; ++k) {
    writeBytes_[static_cast<std::size_t>(position + k)] = static_cast<std::uint8_t>(value >> (8 * (3 - k)));
  }
}

void ByteArray::update(std::uint64_t value, int position) {
  checkWritten(position, 8, "update of 8 bytes");
  for (int k = 0; k < 8; ++k) {
    writeBytes_[static_cast<std::size_t>(position + k)] = static_cast<std::uint8_t>(value >> (8 * (7 - k)));
  }
}

void ByteArray::insert(std::uint16_t value, int position) {
  // A length of 0 also allows the position just past the last byte, where the insert acts as an
  // append.
  checkWritten(position, 0, "insert");
  const std::uint8_t le[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  // Everything from this position on moves up by two, so offsets noted earlier for update must be
  // adjusted if they lie at or after it.
  writeBytes_.insert(writeBytes_.begin() + position, le, le + 2);
}

std::string ByteArray::getStr() const {
  return SanitizeUtf8(
      std::string_view(reinterpret_cast<const char*>(writeBytes_.data()), writeBytes_.size()));
}

void ByteArray::limitTo(std::size_t end) {
  if (end < limit_) limit_ = end;
}

const std::uint8_t* ByteArray::take(std::size_t n) {
  // Comparing with the remaining count avoids a sum that could overflow, and throwing before the
  // position moves leaves the reader where it was.
  if (n > remaining()) {
    throw CodecException("ByteArray: read of " + std::to_string(n) + " bytes at " + std::to_string(readPos_) +
                         " runs past the end (" + std::to_string(limit_) + ")");
  }
  const std::uint8_t* p = readBytes_.data() + readPos_;
  readPos_ += n;
  return p;
}

template <typename U>
U ByteArray::readBig() {
  const std::uint8_t* p = take(sizeof(U));
  U value = 0;
  // Each step makes room for the next lower byte: 12 34 gives 0x12, then 0x1234.
  for (std::size_t k = 0; k < sizeof(U); ++k) value = static_cast<U>((value << 8) | p[k]);
  return value;
}

void ByteArray::read(std::uint8_t& out) { out = *take(1); }
void ByteArray::read(std::int16_t& out) { out = static_cast<std::int16_t>(readBig<std::uint16_t>()); }
void ByteArray::read(std::uint16_t& out) { out = readBig<std::uint16_t>(); }
void ByteArray::read(std::int32_t& out) { out = static_cast<std::int32_t>(readBig<std::uint32_t>()); }
void ByteArray::read(std::uint32_t& out) { out = readBig<std::uint32_t>(); }
void ByteArray::read(std::int64_t& out) { out = static_cast<std::int64_t>(readBig<std::uint64_t>()); }
void ByteArray::read(std::uint64_t& out) { out = readBig<std::uint64_t>(); }

void ByteArray::read(float& out) {
  const std::uint8_t* p = take(4);
  std::uint32_t bits = 0;
  // Starting from the last byte undoes the little-endian order used by the float write.
  for (int k = 3; k >= 0; --k) bits = (bits << 8) | p[k];
  out = std::bit_cast<float>(bits);
}

void ByteArray::read(double& out) {
  const std::uint8_t* p = take(8);
  std::uint64_t bits = 0;
  for (int k = 7; k >= 0; --k) bits = (bits << 8) | p[k];
  out = std::bit_cast<double>(bits);
}

void ByteArray::read(std::string& out) {
  const std::size_t start = readPos_;
  std::int16_t count = 0;
  read(count);
  if (count < 0) {
    // The count has already been consumed here, so the position is put back to the start of the
    // field before throwing.
    readPos_ = start;
    // The cast shows the count as it stood on the wire: FF FF is reported as 65535, not -1.
    throw CodecException("ByteArray: string count " + std::to_string(static_cast<std::uint16_t>(count)) +
                         " at " + std::to_string(start) + " is above 32767");
  }
  if (static_cast<std::size_t>(count) > remaining()) {
    readPos_ = start;
    throw CodecException("ByteArray: string of " + std::to_string(count) + " bytes at " +
                         std::to_string(start) + " runs past the end (" + std::to_string(limit_) + ")");
  }
  const std::uint8_t* p = take(static_cast<std::size_t>(count));
  // The repaired text may be longer than count, but the position has moved by exactly the bytes on
  // the wire.
  out = SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(count)));
}

std::vector<std::uint8_t> ByteArray::readByteArray(int n) {
  // Without this check a negative length would become a huge unsigned size and be reported as a
  // read past the end.
  if (n < 0) throw CodecException("ByteArray: negative byte array length");
  const std::uint8_t* p = take(static_cast<std::size_t>(n));
  return std::vector<std::uint8_t>(p, p + n);
}

}  // namespace FishStructs
