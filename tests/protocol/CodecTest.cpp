/*
 * Pins down the wire format from the bottom up: how ByteArray writes and reads single values, how
 * the CRC-64 is computed, and how MsgHead joins both into a checked frame. Expected bytes are
 * written out in hex, and the checksums are also compared with a separate reference from
 * WireTestUtil, so an error made in both writing and reading still shows. A frame carries its
 * length, protocol id and check field ahead of the body. Bad reads and bad lengths are expected to
 * throw CodecException, while a damaged frame with usable bounds makes the check return false.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "WireTestUtil.h"
#include "protocol/ByteArray.h"
#include "protocol/Crc64.h"
#include "protocol/MsgHead.h"

using Crc64::CRC64;
using FishStructs::ByteArray;
using FishStructs::CodecException;
using FishStructs::MsgHead;
using wiretest::Bytes;
using wiretest::Cat;
using wiretest::Hex;

namespace {

// The write overload, and with it the number of bytes, follows from T. Callers therefore pass
// typed values: std::uint8_t{0xAB} gives one byte, where a plain 0xAB would go out as an int.
template <typename T>
Bytes Written(const T& value) {
  ByteArray w;
  w.write(value);
  return w.getBytes();
}

template <typename T>
T ReadBack(const Bytes& bytes) {
  ByteArray r(bytes, 0);
  T value{};
  r.read(value);
  // A value that decodes correctly but leaves bytes over, or takes too few, fails here; each use
  // of ReadBack thus checks the length consumed as well.
  EXPECT_EQ(r.readPos(), static_cast<int>(bytes.size()));
  return value;
}

}  // namespace

TEST(ByteArray, IntegersAreBigEndianAndReadBack) {
  EXPECT_EQ(Written(std::uint8_t{0xAB}), Hex("ab"));
  EXPECT_EQ(Written(std::int16_t{-2}), Hex("ff fe"));
  EXPECT_EQ(Written(std::uint16_t{0x1234}), Hex("12 34"));
  // -7071 is 0xFFFFE461 in two's complement, sent from the highest byte down.
  EXPECT_EQ(Written(std::int32_t{-7071}), Hex("ff ff e4 61"));
  EXPECT_EQ(Written(std::uint32_t{1}), Hex("00 00 00 01"));
  EXPECT_EQ(Written(std::int64_t{-1}), Hex("ff ff ff ff ff ff ff ff"));
  EXPECT_EQ(Written(std::uint64_t{0x0102030405060708ull}), Hex("01 02 03 04 05 06 07 08"));

  EXPECT_EQ(ReadBack<std::int16_t>(Hex("ff fe")), -2);
  // The same two bytes as in the line before: -2 when signed, 65534 when unsigned. The type asked
  // for decides, since the wire carries no type.
  EXPECT_EQ(ReadBack<std::uint16_t>(Hex("ff fe")), 0xFFFE);
  EXPECT_EQ(ReadBack<std::int32_t>(Hex("80 00 00 00")), INT32_MIN);
  EXPECT_EQ(ReadBack<std::uint32_t>(Hex("80 00 00 00")), 0x80000000u);
  EXPECT_EQ(ReadBack<std::int64_t>(Hex("ff ff ff ff ff ff ff fe")), -2);
  EXPECT_EQ(ReadBack<std::uint64_t>(Hex("01 02 03 04 05 06 07 08")), 0x0102030405060708ull);
}

// Floating-point values are not turned round as integers are. 1.0f has the bits 0x3F800000 and
// goes out with the lowest byte first, as 00 00 80 3f.
TEST(ByteArray, FloatsKeepTheirLittleEndianBytes) {
  EXPECT_EQ(Written(1.0f), Hex("00 00 80 3f"));
  EXPECT_EQ(Written(1.0), Hex("00 00 00 00 00 00 f0 3f"));
  EXPECT_EQ(ReadBack<float>(Hex("00 00 80 3f")), 1.0f);
  EXPECT_EQ(ReadBack<double>(Hex("00 00 00 00 00 00 f0 3f")), 1.0);
}

// The count in front is a big-endian 16-bit number of bytes, not characters: the last case has two
// characters of three bytes each and a count of 6. An empty text is still two bytes long.
TEST(ByteArray, StringsCarryTheirUtf8ByteCount) {
  struct Case {
    std::string text;
    Bytes wire;
  };
  const Case cases[] = {
      {"abc", Hex("00 03 61 62 63")},
      {"\xC3\xA9", Hex("00 02 c3 a9")},  // one character, two bytes
      {"", Hex("00 00")},
      {"\xE7\xB3\xBB\xE7\xBB\x9F", Hex("00 06 e7 b3 bb e7 bb 9f")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(c.text), c.wire) << c.text;
    EXPECT_EQ(ReadBack<std::string>(c.wire), c.text);
  }
}

TEST(ByteArray, MalformedUtf8BecomesReplacementCharacters) {
  // U+FFFD takes three bytes in UTF-8. Writing the three bytes of an encoded surrogate gives three
  // of them, so the count sent is 9: it is taken after the replacement, not from the original
  // text.
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    Bytes wire;
    std::string text;
  };
  // The number of replacements matters. After ed no a0 may follow, so ed, a0 and 80 are each
  // replaced; f0 9f 98 is a correct beginning that merely stops early and is replaced once. A
  // valid byte after a bad one, such as the "(", is kept.
  const Case cases[] = {
      {Hex("00 02 c3 28"), fffd + "("},             // lead byte without its continuation
      {Hex("00 03 ed a0 80"), fffd + fffd + fffd},  // an encoded surrogate
      {Hex("00 02 c0 af"), fffd + fffd},            // overlong form
      {Hex("00 04 61 f0 9f 98"), "a" + fffd},       // truncated four-byte sequence: one U+FFFD
      {Hex("00 02 ff 41"), fffd + "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadBack<std::string>(c.wire), c.text);
  // What is written is valid UTF-8, too.
  EXPECT_EQ(Written(std::string("\xED\xA0\x80")), Cat({Hex("00 09"), Hex("ef bf bd ef bf bd ef bf bd")}));
}

TEST(ByteArray, BadReadsThrowAndConsumeNothing) {
  struct Case {
    const char* what;
    Bytes wire;
    std::function<void(ByteArray&)> read;
  };
  // The 0x8000 case supplies all 32768 bytes it announces, so running out of data cannot be the
  // reason for the throw: the count itself is refused.
  const Case cases[] = {
      {"uint32 past the end", Hex("00 00 01"),
       [](ByteArray& r) {
         std::uint32_t v;
         r.read(v);
       }},
      {"uint64 past the end", Hex("00 00 00 00 00 00 00"),
       [](ByteArray& r) {
         std::uint64_t v;
         r.read(v);
       }},
      {"byte of nothing", Hex(""),
       [](ByteArray& r) {
         std::uint8_t v;
         r.read(v);
       }},
      {"string count 0x8000", Cat({Hex("80 00"), Bytes(0x8000, 'a')}),
       [](ByteArray& r) {
         std::string v;
         r.read(v);
       }},
      {"string count 0xffff", Hex("ff ff 61"),
       [](ByteArray& r) {
         std::string v;
         r.read(v);
       }},
      {"string past the end", Hex("00 05 61 62"),
       [](ByteArray& r) {
         std::string v;
         r.read(v);
       }},
      {"byte array past the end", Hex("01 02"), [](ByteArray& r) { r.readByteArray(3); }},
  };
  for (const Case& c : cases) {
    ByteArray r(c.wire, 0);
    EXPECT_THROW(c.read(r), CodecException) << c.what;
    // For texts this means that the two count bytes are given back as well when the content turns
    // out to be missing or the count too large.
    EXPECT_EQ(r.readPos(), 0) << c.what;
  }
}

TEST(ByteArray, ReaderStaysInsideItsLimit) {
  const Bytes bytes = Hex("00 00 00 01 00 00 00 02");
  ByteArray r(bytes, 0);
  // The second number is in the array but beyond the limit, so it must be as unreachable as if the
  // data ended after four bytes.
  r.limitTo(4);
  std::uint32_t v = 0;
  r.read(v);
  EXPECT_EQ(v, 1u);
  EXPECT_TRUE(r.end());
  EXPECT_THROW(r.read(v), CodecException);
  r.limitTo(8);  // a limit only shrinks
  EXPECT_THROW(r.read(v), CodecException);
}

TEST(ByteArray, ReaderStartsAtItsPosition) {
  const Bytes bytes = Hex("ff ff 00 07");
  // The position counts from the start of the array, so the two ff bytes are skipped and end() is
  // reached after 00 07. The text form below follows the same rule.
  ByteArray r(bytes, 2);
  std::uint16_t v = 0;
  r.read(v);
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(r.end());
  ByteArray text("\x01\x02", 1);
  std::uint8_t b = 0;
  text.read(b);
  EXPECT_EQ(b, 2);
}

TEST(ByteArray, UpdateAndInsertWorkOnWrittenBytesOnly) {
  ByteArray w;
  w.write(std::uint16_t{0});
  // Two bytes are written and the value needs four: update overwrites existing bytes and never
  // makes the array longer. After two more bytes the same position is valid.
  EXPECT_THROW(w.update(std::uint32_t{1}, 0), CodecException);
  w.write(std::uint16_t{0});
  w.update(std::uint32_t{0x01020304}, 0);
  EXPECT_EQ(w.getBytes(), Hex("01 02 03 04"));
  EXPECT_THROW(w.update(std::uint64_t{1}, 0), CodecException);
  EXPECT_THROW(w.update(std::uint32_t{1}, -1), CodecException);
  // Unlike write and update, insert puts the low byte first: 0x0A0B arrives as 0b 0a, and 03 04
  // move back by two.
  w.insert(std::uint16_t{0x0A0B}, 2);
  EXPECT_EQ(w.getBytes(), Hex("01 02 0b 0a 03 04"));
  // The array has six bytes, so position 7 lies past its end. The size check below shows that the
  // refused call added nothing.
  EXPECT_THROW(w.insert(std::uint16_t{1}, 7), CodecException);
  EXPECT_EQ(w.size(), 6);
}

TEST(ByteArray, TextsBeyondA16BitCountAreRefused) {
  ByteArray w;
  // 65535 is the largest number two count bytes can hold, so this text still fits. The writer's
  // bound is wider than that of the reader, which refuses a count of 0x8000.
  w.write(std::string(65535, 'x'));
  EXPECT_EQ(w.size(), 2 + 65535);
  EXPECT_THROW(w.write(std::string(65536, 'x')), CodecException);
  // The temporary Bytes live until the end of the full expression, so the span stays valid for the
  // call.
  EXPECT_THROW(w.write(std::span<const std::uint8_t>(Bytes(65536, 1))), CodecException);
  // The refused texts must not leave a count or part of their content behind.
  EXPECT_EQ(w.size(), 2 + 65535);
}

TEST(Crc64, CheckValueAndTable) {
  const std::string digits = "123456789";
  EXPECT_EQ(CRC64::Compute(std::span(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size())),
            0x62EC59E3F1A4F00Aull);
  // With no data the starting value and the finishing step cancel out to 0.
  EXPECT_EQ(CRC64::Compute({}), 0u);
  const auto& table = CRC64::s_CRC64Table();
  EXPECT_EQ(table[0], 0u);
  // The entry for 1 is the polynomial itself: the single bit reaches the top of the register and
  // is reduced once.
  EXPECT_EQ(table[1], 0x42F0E1EBA9EA3693ull);
  EXPECT_EQ(table[128], 0xF6FAE5C07D3274CDull);
  EXPECT_EQ(table[255], 0x9AFCE626CE85B507ull);
  // The text form ignores the case of letters, so both spellings must give the same sum.
  EXPECT_EQ(CRC64::ComputeAsAsciiString("12345ABC"), CRC64::ComputeAsAsciiString("12345abc"));
  EXPECT_EQ(CRC64::ComputeAsAsciiString(""), 0u);
}

// The library and the table-driven form against a bit-by-bit reference, at every alignment.
TEST(Crc64, LibraryAndTableComputationsEqualBitByBit) {
  // The fixed seed repeats the same bytes on each run, so a failure can be reproduced.
  std::mt19937 rng(12345);
  // The seven extra bytes leave room for the longest piece, 4096, at the largest offset, 7.
  Bytes buffer(4096 + 7);
  for (auto& b : buffer) b = static_cast<std::uint8_t>(rng());
  for (std::size_t offset = 0; offset < 8; ++offset) {
    // The lengths lie on and next to multiples of 8, 16 and 64, where code that takes several
    // bytes at a time changes over to its remainder.
    for (std::size_t len : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 63u, 64u, 65u, 1000u, 4096u}) {
      const auto piece = std::span<const std::uint8_t>(buffer).subspan(offset, len);
      ASSERT_EQ(CRC64::Compute(piece), wiretest::ReferenceCrc(piece)) << offset << "+" << len;
      ASSERT_EQ(CRC64::Finish(CRC64::UpdateTable(CRC64::kInit, piece)), wiretest::ReferenceCrc(piece))
          << offset << "+" << len;
    }
  }
  // Feeding pieces one after another is the same as one pass.
  const std::span<const std::uint8_t> all(buffer);
  // The register goes unfinished from one piece to the next, and Finish is applied once, after the
  // last. The first cut at 13 bytes is no multiple of 8, and the empty piece must leave the
  // register as it was.
  std::uint64_t reg = CRC64::kInit;
  reg = CRC64::Update(reg, all.first(13));
  reg = CRC64::Update(reg, {});
  reg = CRC64::Update(reg, all.subspan(13));
  EXPECT_EQ(CRC64::Finish(reg), CRC64::Compute(all));
  // Both forms must agree on the unfinished register too, not merely on the final sum.
  EXPECT_EQ(CRC64::UpdateTable(CRC64::UpdateTable(CRC64::kInit, all.first(13)), all.subspan(13)),
            CRC64::Update(CRC64::kInit, all));
}

// The reference frame check itself, against a frame worked out independently for the constant
// 0x0123456789ABCDEF: the keep-alive.
TEST(Crc64, ReferenceFrameCheckMatchesAWorkedExample) {
  // Length 16 counts the whole frame, the next four bytes are protocol id 3, and the last eight
  // are the check field.
  const Bytes keepAlive = Hex("00 00 00 10 00 00 00 03 9b ce 8a 08 72 3d 5b 25");
  EXPECT_EQ(wiretest::ReferenceFrameCheck(keepAlive, 0x0123456789ABCDEFull), wiretest::CheckField(keepAlive));
}

TEST(FrameCheck, PackedHeaderIsTheKeepAliveFrame) {
  MsgHead head;
  EXPECT_EQ(head.data_len, 0u);
  EXPECT_EQ(head.protocol_id, 0u);
  // A new header holds the integrity constant in its check field; packing replaces it with the
  // computed check.
  EXPECT_EQ(head.check_data, CRC64::DEFAULT_CHECK_CODE);
  head.protocol_id = 3;
  const Bytes frame = head.packData();
  ASSERT_EQ(frame.size(), 16u);
  EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 8), Hex("00 00 00 10 00 00 00 03"));
  EXPECT_EQ(wiretest::CheckField(frame), wiretest::ReferenceFrameCheck(frame, CRC64::DEFAULT_CHECK_CODE));
  // Packing also writes its results back into the structure: the length goes from 0 to 16 although
  // the caller never set it.
  EXPECT_EQ(head.data_len, 16u);
  EXPECT_EQ(head.check_data, wiretest::CheckField(frame));
  EXPECT_TRUE(CRC64::CheckCrc64(frame));
}

TEST(FrameCheck, EverySingleByteChangeFailsTheCheck) {
  MsgHead head;
  head.protocol_id = 110001;
  ByteArray w;
  head.packHeader(w);
  w.write(std::string("a body of some length"));
  w.write(std::uint32_t{42});
  // The tail comes last because the length and the check depend on the body written after the
  // header.
  head.packTail(w);
  const Bytes frame = w.getBytes();
  ASSERT_TRUE(CRC64::CheckCrc64(frame));
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // Changes the lowest bit, the highest bit and all eight bits. XOR with a value other than zero
    // cannot leave the byte as it was.
    for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      Bytes bad = frame;
      bad[i] ^= flip;
      // The first four bytes are the length, which decides how much is checked, so a change there
      // has two acceptable outcomes.
      if (i < 4) {
        // A changed length either leaves the frame's bounds (an error) or checks other bytes.
        try {
          EXPECT_FALSE(CRC64::CheckCrc64(bad)) << "byte " << i;
        } catch (const CodecException&) {
        }
      } else {
        EXPECT_FALSE(CRC64::CheckCrc64(bad)) << "byte " << i << " flip " << int(flip);
      }
    }
  }
}

TEST(FrameCheck, OnlyTheFramesOwnBytesAreChecked) {
  MsgHead head;
  head.protocol_id = 3;
  Bytes frame = head.packData();
  // The length field still says 16, so the five added bytes lie outside the frame. A buffer that
  // already holds the start of the next frame can thus be checked as it is.
  frame.insert(frame.end(), {1, 2, 3, 4, 5});
  EXPECT_TRUE(CRC64::CheckCrc64(frame));
}

TEST(FrameCheck, LengthOutsideTheBytesIsAnError) {
  MsgHead head;
  const Bytes frame = head.packData();
  Bytes shortLen = frame;
  // Byte 3 is the lowest byte of the length. 15 is less than the 16-byte header needs, and 17 is
  // one more than the bytes present; both throw instead of returning false.
  shortLen[3] = 15;
  EXPECT_THROW(CRC64::CheckCrc64(shortLen), CodecException);
  Bytes longLen = frame;
  longLen[3] = 17;
  EXPECT_THROW(CRC64::CheckCrc64(longLen), CodecException);
  EXPECT_THROW(CRC64::CheckCrc64(Bytes(15, 0)), CodecException);
}

// Packing computes the check with the integrity constant in the check field whatever the
// structure held, so a structure packed again (a resend) yields the same valid frame.
TEST(FrameCheck, PackingAgainGivesTheSameValidFrame) {
  MsgHead head;
  head.protocol_id = 10098;
  const Bytes first = head.packData();
  // By now the structure holds length 16 and the computed check instead of its initial values, so
  // this call starts from other contents than the first.
  const Bytes second = head.packData();
  EXPECT_EQ(first, second);
  EXPECT_TRUE(CRC64::CheckCrc64(second));
}
