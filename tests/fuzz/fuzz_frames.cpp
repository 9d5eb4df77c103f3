// Arbitrary bytes, cut into arbitrary chunks, fed to the frame assembler the way the socket
// reads feed it; every complete frame goes through the frame check. Nothing may crash, and no
// frame may claim more memory than the frame bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "net/FrameAssembler.h"
#include "protocol/ByteArray.h"
#include "protocol/Crc64.h"

using ZvLib::FrameAssembler;
using ZvLib::RecvPacket;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks how the stream is cut: its low bits the largest chunk, so both
  // byte-at-a-time streams and whole-frame writes are explored.
  if (size == 0) return 0;
  const std::size_t maxChunk = std::size_t{1} << (data[0] % 12);
  std::span<const std::uint8_t> stream(data + 1, size - 1);

  FrameAssembler assembler;
  assembler.Begin(std::make_unique<RecvPacket>());
  std::size_t pos = 0;
  std::size_t turn = 0;
  while (pos < stream.size()) {
    // Chunk sizes vary with the stream's own bytes.
    const std::size_t want = 1 + (stream[(pos + turn++) % stream.size()] % maxChunk);
    std::span<const std::uint8_t> chunk = stream.subspan(pos, std::min(want, stream.size() - pos));
    pos += chunk.size();
    // Either the socket way (read into NextBuffer, at most what the field misses) or Feed.
    while (!chunk.empty()) {
      FrameAssembler::Step step = FrameAssembler::Step::NeedMore;
      if (turn % 2 == 0) {
        std::span<std::uint8_t> into = assembler.NextBuffer();
        const std::size_t n = std::min(into.size(), chunk.size());
        std::memcpy(into.data(), chunk.data(), n);
        chunk = chunk.subspan(n);
        step = assembler.Commit(n);
      } else {
        chunk = chunk.subspan(assembler.Feed(chunk, step));
      }
      if (const RecvPacket* p = assembler.packet(); p && p->data().size() > FrameAssembler::kMaxFrameLen)
        std::abort();
      if (step == FrameAssembler::Step::BadLength) return 0;  // the connection would be dropped
      if (step == FrameAssembler::Step::Complete) {
        std::unique_ptr<RecvPacket> frame = assembler.Take();
        if (frame->nLen < 16 || static_cast<std::size_t>(frame->nLen) != frame->frame().size()) std::abort();
        try {
          (void)Crc64::CRC64::CheckCrc64(frame->frame());
        } catch (const FishStructs::CodecException&) {
          std::abort();  // an assembled frame is always long enough to be checked
        }
        frame->Clear();
        assembler.Begin(std::move(frame));
      }
    }
  }
  return 0;
}
