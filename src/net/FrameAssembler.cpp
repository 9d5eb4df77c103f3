/*
 * Cuts a byte stream into length-prefixed frames, with the packet's nOffset as the only record of
 * progress, so a read may stop at any byte. NextBuffer gives the gap to fill, the caller writes
 * there, and Commit advances the offset and decodes a field once it is full; Feed runs the same
 * pair over a chunk in memory. Begin comes first, and a complete frame stays held until Take or
 * Reset.
 */
#include "net/FrameAssembler.h"

#include <algorithm>
#include <cstring>

namespace ZvLib {

namespace {

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

void FrameAssembler::Begin(std::unique_ptr<RecvPacket> packet) {
  packet_ = std::move(packet);
  if (packet_) packet_->Clear();
}

std::span<std::uint8_t> FrameAssembler::NextBuffer() {
  if (!packet_) return {};
  const int offset = packet_->nOffset;
  int end;
  if (offset < LEN_PACKLEN) {
    end = LEN_PACKLEN;
  } else if (offset < LEN_PACKLEN + LEN_MSGID) {
    end = LEN_PACKLEN + LEN_MSGID;
  } else {
    end = packet_->nLen;
  }
  if (end <= offset) return {};
  return packet_->data().subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset));
}

FrameAssembler::Step FrameAssembler::Commit(std::size_t n) {
  if (!packet_) return Step::NeedMore;
  const std::size_t wanted = NextBuffer().size();
  n = std::min(n, wanted);
  RecvPacket& p = *packet_;
  p.nOffset += static_cast<int>(n);
  if (n == 0) return Step::NeedMore;

  // NextBuffer ends at each field's border, so the offset meets 4 and 8 exactly, however the reads
  // are split. The length counts itself and the id: 20 leaves 12 bytes after offset 8.
  if (p.nOffset == LEN_PACKLEN) {
    const std::uint32_t length = ReadBigEndian32(p.data().data());
    if (length < kMinFrameLen || length > kMaxFrameLen) return Step::BadLength;
    p.nLen = static_cast<int>(length);
    p.UseLength(p.nLen);
  } else if (p.nOffset == LEN_PACKLEN + LEN_MSGID) {
    p.nMsgId = static_cast<int>(ReadBigEndian32(p.data().data() + LEN_PACKLEN));
  }
  if (p.nOffset >= LEN_PACKLEN + LEN_MSGID && p.nOffset == p.nLen) return Step::Complete;
  return Step::NeedMore;
}

std::size_t FrameAssembler::Feed(std::span<const std::uint8_t> bytes, Step& step) {
  std::size_t used = 0;
  step = Step::NeedMore;
  while (packet_ && used < bytes.size()) {
    std::span<std::uint8_t> into = NextBuffer();
    const std::size_t n = std::min(into.size(), bytes.size() - used);
    std::memcpy(into.data(), bytes.data() + used, n);
    used += n;
    step = Commit(n);
    if (step != Step::NeedMore) break;
  }
  return used;
}

}  // namespace ZvLib
