// A protocol peer for network tests: a TCP server on loopback (127.0.0.1, and 127.0.0.2 on the
// same port for an alternate address) that records every frame the client sends, answers from a
// script and pushes whatever a test asks for, well-formed or not.
//
// It has its own frame reader and writer and its own CRC-64, so that a framing or check fault in
// the client is not mirrored here. Every wait is bounded.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "HangLimit.h"

namespace FishStructs {
class MsgHead;
}

namespace fishtest {

class LoopbackPeer {
 public:
  struct Frame {
    int conn = 0;                     // index of the accepted connection that carried it
    std::uint32_t len = 0;            // data_len as sent
    std::uint32_t id = 0;             // protocol_id
    std::uint64_t check = 0;          // check_data as sent
    bool checkOk = false;             // the check matches the frame under the integrity constant
    std::vector<std::uint8_t> bytes;  // the whole frame, header first
  };

  // A reply script: called on the peer's thread for every frame received; the frames it returns
  // are written back on the same connection, in order.
  using Responder = std::function<std::vector<std::vector<std::uint8_t>>(const Frame&)>;

  struct Options {
    bool alternate = false;  // also listen on 127.0.0.2 (same port)
    bool primary = true;     // listen on 127.0.0.1
  };

  explicit LoopbackPeer(std::uint64_t checkCode);
  LoopbackPeer(std::uint64_t checkCode, Options options);
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  std::uint16_t port() const;
  static constexpr const char* kPrimaryHost = "127.0.0.1";
  static constexpr const char* kAlternateHost = "127.0.0.2";

  void SetResponder(Responder responder);

  // --- frames of our own making ---
  std::vector<std::uint8_t> MakeFrame(std::uint32_t id, std::span<const std::uint8_t> body = {}) const;
  // The same frame with its check value spoiled.
  std::vector<std::uint8_t> MakeBadCheckFrame(std::uint32_t id,
                                              std::span<const std::uint8_t> body = {}) const;
  // A header whose length field is `len` (no valid frame), followed by `extra` bytes of zeros.
  static std::vector<std::uint8_t> MakeRawLength(std::uint32_t len, std::size_t extra = 12);
  static std::uint64_t Crc64We(std::span<const std::uint8_t> bytes);

  // A message structure packed by the client's own codec (the frame's header as it packs it).
  static std::vector<std::uint8_t> Pack(FishStructs::MsgHead& message);

  // --- pushing to a connection (index in accept order) ---
  void Push(int conn, FishStructs::MsgHead& message) { Send(conn, Pack(message)); }
  void Send(int conn, std::vector<std::uint8_t> bytes);                             // one write
  void SendBytewise(int conn, std::vector<std::uint8_t> bytes);                     // one write per byte
  void SendFrames(int conn, const std::vector<std::vector<std::uint8_t>>& frames);  // all in one write
  void Fin(int conn);  // half-close: the client reads the end of the stream
  void Rst(int conn);  // abortive close
  // Stops accepting (existing connections stay).
  void StopListening();

  // --- observing ---
  int ConnectionCount() const;
  bool WaitForConnections(int count, std::chrono::milliseconds timeout = kHangLimit) const;
  std::vector<Frame> Frames() const;
  std::vector<Frame> FramesOn(int conn) const;
  bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout = kHangLimit) const;
  bool WaitFor(const std::function<bool(const std::vector<Frame>&)>& pred,
               std::chrono::milliseconds timeout = kHangLimit) const;
  // The client closed the connection (end of stream or reset seen by the peer).
  bool ClientClosed(int conn) const;
  bool WaitForClientClosed(int conn, std::chrono::milliseconds timeout = kHangLimit) const;
  // The address the connection was accepted on ("127.0.0.1" or "127.0.0.2").
  std::string LocalAddress(int conn) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fishtest
