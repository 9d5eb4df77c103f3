/*
 * Checks how a byte stream is cut into frames that begin with their own length and an id. Frame
 * builds the input, and FeedAll pushes a stream through Begin, Feed and Take, handing the same
 * packet back for the next frame. The other tests drive single steps, either with Feed or with the
 * NextBuffer and Commit pair, to look at field sizes, length limits and where the bytes are
 * stored. An assembler needs a packet from Begin before it gets bytes.
 */
#include "net/FrameAssembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZvLib {
namespace {

// Writes length and id big-endian into the first eight bytes, so len must be at least 8. The
// length counts the header too: 257 becomes 00 00 01 01 in a vector of 257 bytes.
std::vector<std::uint8_t> Frame(std::uint32_t len, std::uint32_t id, std::uint8_t fill = 0xAB) {
  std::vector<std::uint8_t> f(len, fill);
  for (int i = 0; i < 4; ++i) f[i] = static_cast<std::uint8_t>(len >> (24 - 8 * i));
  for (int i = 0; i < 4; ++i) f[4 + i] = static_cast<std::uint8_t>(id >> (24 - 8 * i));
  return f;
}

// Feeds the stream in chunks of `chunk` bytes and collects the frames.
struct Assembled {
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<int> ids;
  bool badLength = false;
  // One entry per completed frame, at the same index as in frames and ids.
  std::vector<bool> ownArray;
};

Assembled FeedAll(const std::vector<std::uint8_t>& stream, std::size_t chunk) {
  Assembled run;
  FrameAssembler a;
  a.Begin(std::make_unique<RecvPacket>());
  std::size_t pos = 0;
  while (pos < stream.size() && !run.badLength) {
    const std::size_t n = std::min(chunk, stream.size() - pos);
    std::span<const std::uint8_t> piece(stream.data() + pos, n);
    // A piece can end inside a frame or hold several, so whatever Feed did not use is offered
    // again.
    while (!piece.empty()) {
      FrameAssembler::Step step;
      const std::size_t used = a.Feed(piece, step);
      piece = piece.subspan(used);
      if (step == FrameAssembler::Step::BadLength) {
        // The flag also ends the outer loop; frames completed before the bad length stay in the
        // result.
        run.badLength = true;
        break;
      }
      if (step == FrameAssembler::Step::Complete) {
        auto p = a.Take();
        // The bytes are copied out because the packet is reused by Begin below.
        run.frames.emplace_back(p->frame().begin(), p->frame().end());
        run.ids.push_back(p->nMsgId);
        run.ownArray.push_back(p->usesOwnArray());
        a.Begin(std::move(p));
      }
    }
    pos += n;
  }
  return run;
}

TEST(FrameAssembler, ChunkingDoesNotChangeTheFrames) {
  std::vector<std::uint8_t> stream;
  const std::vector<std::vector<std::uint8_t>> sent = {Frame(16, 3), Frame(100, 110005, 1), Frame(256, 7, 2),
                                                       Frame(257, 8, 3), Frame(5000, 110097, 4)};
  for (const auto& f : sent) stream.insert(stream.end(), f.begin(), f.end());
  // The small odd sizes split the four-byte fields. 4096 takes the first four frames (629 bytes)
  // together with the start of the fifth, and the last size delivers everything at once.
  for (std::size_t chunk :
       {std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{7}, std::size_t{4096}, stream.size()}) {
    SCOPED_TRACE(chunk);
    Assembled run = FeedAll(stream, chunk);
    EXPECT_FALSE(run.badLength);
    ASSERT_EQ(run.frames, sent);
    EXPECT_EQ(run.ids, (std::vector<int>{3, 110005, 7, 8, 110097}));
    // Frames up to 256 bytes stay in the buffer's own array; longer ones get their own.
    EXPECT_EQ(run.ownArray, (std::vector<bool>{true, true, true, false, false}));
  }
}

TEST(FrameAssembler, ReadsFieldByField) {
  FrameAssembler a;
  a.Begin(std::make_unique<RecvPacket>());
  auto f = Frame(16, 3);
  // Length field first, then the id, then the rest: a bare header needs 4, 4 and 8 bytes.
  std::vector<std::size_t> wants;
  std::size_t pos = 0;
  for (;;) {
    auto into = a.NextBuffer();
    wants.push_back(into.size());
    std::copy_n(f.begin() + static_cast<long>(pos), into.size(), into.begin());
    pos += into.size();
    if (a.Commit(into.size()) == FrameAssembler::Step::Complete) break;
  }
  EXPECT_EQ(wants, (std::vector<std::size_t>{4, 4, 8}));
  // A short read continues the same field.
  a.Begin(std::make_unique<RecvPacket>());
  auto first = a.NextBuffer();
  first[0] = 0;
  first[1] = 0;
  // Two of the length's four bytes are in, so the next buffer asks for the other two.
  EXPECT_EQ(a.Commit(2), FrameAssembler::Step::NeedMore);
  EXPECT_EQ(a.NextBuffer().size(), 2u);
}

TEST(FrameAssembler, LengthIsCheckedBeforeAnythingIsAllocated) {
  struct Case {
    std::uint32_t len;
    bool bad;
  };
  // Both limits, 16 and kMaxFrameLen, are themselves accepted. The last two values would be
  // negative as signed 32-bit numbers and so slip under a signed upper check.
  for (Case c :
       {Case{0, true}, Case{15, true}, Case{16, false}, Case{FrameAssembler::kMaxFrameLen, false},
        Case{FrameAssembler::kMaxFrameLen + 1, true}, Case{0x80000000u, true}, Case{0xFFFFFFFFu, true}}) {
    SCOPED_TRACE(c.len);
    FrameAssembler a;
    a.Begin(std::make_unique<RecvPacket>());
    std::vector<std::uint8_t> field = {
        static_cast<std::uint8_t>(c.len >> 24), static_cast<std::uint8_t>(c.len >> 16),
        static_cast<std::uint8_t>(c.len >> 8), static_cast<std::uint8_t>(c.len)};
    FrameAssembler::Step step;
    a.Feed(field, step);
    EXPECT_EQ(step == FrameAssembler::Step::BadLength, c.bad);
    if (c.bad) {
      // Still using the built-in array shows that the refused length led to no larger buffer.
      EXPECT_TRUE(a.packet()->usesOwnArray());
    }
  }
}

TEST(FrameAssembler, LargeFrameKeepsTheLengthFieldItRead) {
  FrameAssembler a;
  a.Begin(std::make_unique<RecvPacket>());
  auto f = Frame(257, 42);
  FrameAssembler::Step step;
  // Six bytes are the whole length and half of the id. 257 is one past what the built-in array
  // takes, so the packet has already moved to its own buffer, and the four length bytes must have
  // moved with it.
  a.Feed(std::span<const std::uint8_t>(f).first(6), step);
  ASSERT_FALSE(a.packet()->usesOwnArray());
  EXPECT_EQ(a.packet()->data().size(), 257u);
  EXPECT_TRUE(std::equal(f.begin(), f.begin() + 4, a.packet()->data().begin()));
}

}  // namespace
}  // namespace ZvLib
