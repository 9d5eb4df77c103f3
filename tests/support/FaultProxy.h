// A TCP relay on 127.0.0.1 between the client and a real server, for fault walks: it passes
// everything through until told to spoil the line: swallow new connections (accept, never
// answer), reset every connection in the middle of the server's next frame, or write bytes of
// the test's making to the client (a frame with a bad check or length). One thread of its own;
// every method may be called from the test's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace fishtest {

class FaultProxy {
 public:
  explicit FaultProxy(std::uint16_t upstreamPort);
  ~FaultProxy();
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  std::uint16_t port() const;
  // New connections are accepted and read, but never reach the server nor get an answer.
  void SetBlackHole(bool on);
  // The server's next data reaches the client only in part (less than a frame's header), then
  // every connection is reset.
  void ResetMidFrame();
  // Writes the bytes to every connected client, as if the server had sent them.
  void InjectToClient(std::vector<std::uint8_t> bytes);
  // Every byte the clients sent, in arrival order.
  std::vector<std::uint8_t> FromClient() const;
  // Connections accepted so far, and those still open.
  int Accepted() const;
  int Open() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fishtest
