/*
 * Runs a TCP server on one background io thread that takes in length-prefixed frames and writes
 * scripted or pushed bytes back. Each accepted connection loops through ReadHeader and FrameDone,
 * which checks the frame, records it, notifies waiters and queues the responder's replies. Pushes
 * from a test thread are posted to the io thread and join the same per-connection queue, which
 * Pump drains one write at a time. Test threads see results through vectors guarded by one mutex
 * and a condition variable signalled on changes.
 */
#include "LoopbackPeer.h"

#include "protocol/MsgHead.h"

#include <asio.hpp>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace fishtest {

namespace {

using asio::ip::tcp;

// Largest length accepted, header included: 16 << 20 is 16777216 bytes. It bounds what ReadHeader
// allocates on the word of a length field.
constexpr std::uint32_t kPeerMaxFrame = 16u << 20;

// Each byte is widened before its shift, since a plain uint8_t would become a signed int and a
// high byte shifted by 24 could overflow it. Bytes 00 00 00 14 give 20.
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint64_t Be64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}
void PutBe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 3; i >= 0; --i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}
void PutBe64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 7; i >= 0; --i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}

}  // namespace

// The queue, writing flag, done flag and read buffers of a Conn are touched only on the io thread
// and need no lock. The mutex covers what test threads share with it: conns, frames, clientClosed
// and responder.
struct LoopbackPeer::Impl {
  struct Item {
    enum Kind { Bytes, Fin, Rst } kind = Bytes;
    std::vector<std::uint8_t> bytes;
    bool pause = false;  // wait a moment after this write, so that it arrives on its own
  };
  struct Conn {
    explicit Conn(asio::io_context& io) : socket(io), timer(io) {}
    int index = 0;
    tcp::socket socket;
    asio::steady_timer timer;
    std::string local;
    std::uint8_t header[16]{};
    std::vector<std::uint8_t> body;
    std::deque<Item> queue;
    bool writing = false;
    bool done = false;  // FIN or RST sent: nothing more is written
  };

  std::uint64_t checkCode;
  // Declared before the acceptors and connections, so it is destroyed after those members, whose
  // sockets refer to it.
  asio::io_context io;
  // Keeps io.run() from returning while no operation is pending, for instance after StopListening
  // with no connection open; later posts would otherwise never run.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
  std::uint16_t port = 0;
  std::thread thread;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<std::shared_ptr<Conn>>
      conns;  // guarded by mutex (the vector; a Conn's socket is io-thread only)
  std::vector<Frame> frames;
  // Parallel to conns: both grow under the same lock in Accept, so a connection's index fits
  // either.
  std::vector<bool> clientClosed;
  Responder responder;

  explicit Impl(std::uint64_t code) : checkCode(code) {}

  void Listen(const Options& options) {
    // Bind 127.0.0.1 on an ephemeral port, then 127.0.0.2 on the same one; retry if that one is
    // taken on the second address.
    for (int attempt = 0; attempt < 20; ++attempt) {
      acceptors.clear();
      std::error_code ec;
      std::uint16_t chosen = 0;
      bool ok = true;
      std::vector<std::string> hosts;
      if (options.primary) hosts.push_back(kPrimaryHost);
      if (options.alternate) hosts.push_back(kAlternateHost);
      for (const auto& host : hosts) {
        auto acc = std::make_unique<tcp::acceptor>(io);
        tcp::endpoint ep(asio::ip::make_address(host), chosen);
        acc->open(ep.protocol(), ec);
        if (!ec) acc->set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) acc->bind(ep, ec);
        if (!ec) acc->listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
          ok = false;
          break;
        }
        chosen = acc->local_endpoint().port();
        acceptors.push_back(std::move(acc));
      }
      if (ok) {
        port = chosen;
        return;
      }
    }
    throw std::runtime_error("loopback peer: cannot listen");
  }

  // Re-arms itself after each accept and stops on an error, which is how closing the acceptor ends
  // the chain. The reference stays good because acceptors holds pointers and is not changed after
  // Listen.
  void Accept(tcp::acceptor& acceptor) {
    auto conn = std::make_shared<Conn>(io);
    acceptor.async_accept(conn->socket, [this, &acceptor, conn](const std::error_code& ec) {
      if (ec) return;
      std::error_code ignored;
      // Without this, small writes could be held back and merged, defeating SendBytewise.
      conn->socket.set_option(tcp::no_delay(true), ignored);
      // Set before the connection is published in conns and not changed afterwards, so
      // LocalAddress can read it once Get has returned.
      conn->local = conn->socket.local_endpoint(ignored).address().to_string();
      {
        std::lock_guard lock(mutex);
        conn->index = static_cast<int>(conns.size());
        conns.push_back(conn);
        clientClosed.push_back(false);
      }
      changed.notify_all();
      ReadHeader(conn);
      Accept(acceptor);
    });
  }

  void MarkClosed(const std::shared_ptr<Conn>& conn) {
    {
      std::lock_guard lock(mutex);
      clientClosed[static_cast<std::size_t>(conn->index)] = true;
    }
    changed.notify_all();
  }

  // async_read completes only with the full 16 bytes, however the client split them. The captured
  // conn keeps the socket and buffers alive until then. An end of stream in mid-frame marks the
  // connection closed and records no frame.
  void ReadHeader(std::shared_ptr<Conn> conn) {
    asio::async_read(conn->socket, asio::buffer(conn->header),
                     [this, conn](const std::error_code& ec, std::size_t) {
                       if (ec) return MarkClosed(conn);
                       const std::uint32_t len = Be32(conn->header);
                       // The length counts the header, so anything below 16 would wrap around in
                       // the subtraction below. A length of 20 leaves a 4-byte body; exactly 16
                       // goes straight to FrameDone.
                       if (len < 16 || len > kPeerMaxFrame) {
                         std::error_code ignored;
                         conn->socket.close(ignored);
                         return MarkClosed(conn);
                       }
                       conn->body.assign(len - 16, 0);
                       if (conn->body.empty()) return FrameDone(conn);
                       asio::async_read(conn->socket, asio::buffer(conn->body),
                                        [this, conn](const std::error_code& ec2, std::size_t) {
                                          if (ec2) return MarkClosed(conn);
                                          FrameDone(conn);
                                        });
                     });
  }

  void FrameDone(const std::shared_ptr<Conn>& conn) {
    Frame f;
    f.conn = conn->index;
    f.bytes.assign(conn->header, conn->header + 16);
    f.bytes.insert(f.bytes.end(), conn->body.begin(), conn->body.end());
    f.len = Be32(f.bytes.data());
    f.id = Be32(f.bytes.data() + 4);
    f.check = Be64(f.bytes.data() + 8);
    std::vector<std::uint8_t> copy = f.bytes;
    // The check is computed with the integrity constant standing in the check field, as MakeFrame
    // does. A copy is used so that the recorded bytes stay as received.
    PutBe64(copy.data() + 8, checkCode);
    f.checkOk = Crc64We(copy) == f.check;
    Responder r;
    {
      std::lock_guard lock(mutex);
      frames.push_back(f);
      // Copied under the lock but called outside it, so a script may itself call methods that
      // lock, such as Frames. The frame is already recorded by then, so a waiter can wake before
      // the replies are queued.
      r = responder;
    }
    changed.notify_all();
    if (r) {
      for (auto& reply : r(f)) Enqueue(conn, Item{Item::Bytes, std::move(reply), false});
    }
    ReadHeader(conn);
  }

  void Enqueue(const std::shared_ptr<Conn>& conn, Item item) {
    conn->queue.push_back(std::move(item));
    Pump(conn);
  }

  // Starts the next item unless a write is in flight, which keeps writes from interleaving and
  // makes a queued Fin or Rst wait for the bytes ahead of it. After either, done stops all further
  // output, though reading goes on after a Fin.
  void Pump(const std::shared_ptr<Conn>& conn) {
    if (conn->writing || conn->queue.empty() || conn->done) return;
    Item item = std::move(conn->queue.front());
    conn->queue.pop_front();
    std::error_code ignored;
    if (item.kind == Item::Fin) {
      conn->socket.shutdown(tcp::socket::shutdown_send, ignored);
      conn->done = true;
      return;
    }
    if (item.kind == Item::Rst) {
      // A zero linger time makes close discard unsent data and reset the connection instead of
      // ending it in order.
      conn->socket.set_option(asio::socket_base::linger(true, 0), ignored);
      conn->socket.close(ignored);
      conn->done = true;
      return;
    }
    conn->writing = true;
    // Shared ownership keeps the buffer alive until the write completes, as asio does not copy it.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(item.bytes));
    const bool pause = item.pause;
    asio::async_write(conn->socket, asio::buffer(*bytes),
                      [this, conn, bytes, pause](const std::error_code& ec, std::size_t) {
                        if (ec) {
                          conn->writing = false;
                          conn->queue.clear();
                          return;
                        }
                        if (!pause) {
                          conn->writing = false;
                          return Pump(conn);
                        }
                        // writing stays true during the pause, so nothing else can start. Twenty
                        // single bytes therefore take at least 40 ms.
                        conn->timer.expires_after(std::chrono::milliseconds(2));
                        conn->timer.async_wait([this, conn](const std::error_code&) {
                          conn->writing = false;
                          Pump(conn);
                        });
                      });
  }

  // The connection with that index; a client's connect can complete before the peer has seen
  // the accept, so this waits for it.
  std::shared_ptr<Conn> Get(int index) const {
    std::unique_lock lock(mutex);
    // A negative index fails at once; one not yet accepted waits up to kHangLimit before the
    // throw. Waiting on the io thread would hold up the very accept it waits for.
    const bool there = index >= 0 && changed.wait_for(lock, kHangLimit, [&] {
      return static_cast<std::size_t>(index) < conns.size();
    });
    if (!there) throw std::out_of_range("loopback peer: no such connection");
    return conns[static_cast<std::size_t>(index)];
  }

  void Post(int index, std::vector<Item> items) {
    auto conn = Get(index);
    // All items are queued within one handler, so no reply from the responder can land between
    // them.
    asio::post(io, [this, conn, items = std::move(items)]() mutable {
      for (auto& item : items) Enqueue(conn, std::move(item));
    });
  }

  // The predicate runs with the mutex held, so it may read the shared vectors directly but must
  // not call a method that locks.
  template <typename Pred>
  bool WaitUntil(std::chrono::milliseconds timeout, Pred pred) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, pred);
  }
};

LoopbackPeer::LoopbackPeer(std::uint64_t checkCode) : LoopbackPeer(checkCode, Options{}) {}

LoopbackPeer::LoopbackPeer(std::uint64_t checkCode, Options options)
    : impl_(std::make_unique<Impl>(checkCode)) {
  // Listen can throw, so it comes before the thread exists. The accepts and the work guard are in
  // place before run() starts, so it has work from the outset.
  impl_->Listen(options);
  for (auto& acc : impl_->acceptors) impl_->Accept(*acc);
  impl_->work.emplace(asio::make_work_guard(impl_->io));
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

// Closing the sockets on the io thread makes pending operations finish with errors, so their loops
// do not re-arm. With the guard gone as well, run() runs out of work and the join can return.
LoopbackPeer::~LoopbackPeer() {
  asio::post(impl_->io, [this] {
    std::error_code ignored;
    for (auto& acc : impl_->acceptors) acc->close(ignored);
    std::lock_guard lock(impl_->mutex);
    for (auto& c : impl_->conns) c->socket.close(ignored), c->timer.cancel();
  });
  impl_->work.reset();
  impl_->thread.join();
}

std::uint16_t LoopbackPeer::port() const { return impl_->port; }

void LoopbackPeer::SetResponder(Responder responder) {
  std::lock_guard lock(impl_->mutex);
  impl_->responder = std::move(responder);
}

std::uint64_t LoopbackPeer::Crc64We(std::span<const std::uint8_t> bytes) {
  // Bit by bit, straight from the parameters: polynomial 0x42F0E1EBA9EA3693, all-ones initial
  // value and final XOR, most significant bit first.
  constexpr std::uint64_t kPoly = 0x42F0E1EBA9EA3693ull;
  std::uint64_t reg = ~0ull;
  for (std::uint8_t b : bytes) {
    // Puts the byte in the top eight bits; each of the eight steps then shifts one bit out and
    // folds in the polynomial if that bit was set.
    reg ^= std::uint64_t{b} << 56;
    for (int i = 0; i < 8; ++i) reg = (reg & (1ull << 63)) ? (reg << 1) ^ kPoly : reg << 1;
  }
  return bytes.empty() ? 0 : ~reg;
}

std::vector<std::uint8_t> LoopbackPeer::MakeFrame(std::uint32_t id,
                                                  std::span<const std::uint8_t> body) const {
  std::vector<std::uint8_t> f(16 + body.size());
  // The length covers header and body: a 4-byte body gives 20, stored as 00 00 00 14.
  PutBe32(f.data(), static_cast<std::uint32_t>(f.size()));
  PutBe32(f.data() + 4, id);
  PutBe64(f.data() + 8, impl_->checkCode);
  std::copy(body.begin(), body.end(), f.begin() + 16);
  PutBe64(f.data() + 8, Crc64We(f));
  return f;
}

std::vector<std::uint8_t> LoopbackPeer::MakeBadCheckFrame(std::uint32_t id,
                                                          std::span<const std::uint8_t> body) const {
  auto f = MakeFrame(id, body);
  // Byte 15 is the last of the check field. XOR with a nonzero value always changes it, while
  // length, id and body stay valid.
  f[15] ^= 0x5A;
  return f;
}

std::vector<std::uint8_t> LoopbackPeer::MakeRawLength(std::uint32_t len, std::size_t extra) {
  // With extra at 12 the result is exactly one 16-byte header, enough for a reader to see the
  // length in full.
  std::vector<std::uint8_t> f(4 + extra, 0);
  PutBe32(f.data(), len);
  return f;
}

std::vector<std::uint8_t> LoopbackPeer::Pack(FishStructs::MsgHead& message) { return message.packData(); }

void LoopbackPeer::Send(int conn, std::vector<std::uint8_t> bytes) {
  std::vector<Impl::Item> items;
  items.push_back({Impl::Item::Bytes, std::move(bytes), false});
  impl_->Post(conn, std::move(items));
}

void LoopbackPeer::SendBytewise(int conn, std::vector<std::uint8_t> bytes) {
  std::vector<Impl::Item> items;
  for (std::uint8_t b : bytes) items.push_back({Impl::Item::Bytes, {b}, true});
  impl_->Post(conn, std::move(items));
}

// Joins the frames into one buffer, so the receiver has to find the frame boundaries itself.
void LoopbackPeer::SendFrames(int conn, const std::vector<std::vector<std::uint8_t>>& frames) {
  std::vector<std::uint8_t> all;
  for (const auto& f : frames) all.insert(all.end(), f.begin(), f.end());
  Send(conn, std::move(all));
}

void LoopbackPeer::Fin(int conn) { impl_->Post(conn, {Impl::Item{Impl::Item::Fin, {}, false}}); }

void LoopbackPeer::Rst(int conn) { impl_->Post(conn, {Impl::Item{Impl::Item::Rst, {}, false}}); }

void LoopbackPeer::StopListening() {
  std::promise<void> done;
  auto fut = done.get_future();
  // The pending accepts belong to the io thread, so the closing is done there; they complete with
  // an error and Accept ends.
  asio::post(impl_->io, [this, &done] {
    std::error_code ignored;
    for (auto& acc : impl_->acceptors) acc->close(ignored);
    done.set_value();
  });
  fut.wait_for(kHangLimit);
}

int LoopbackPeer::ConnectionCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->conns.size());
}

bool LoopbackPeer::WaitForConnections(int count, std::chrono::milliseconds timeout) const {
  return impl_->WaitUntil(timeout, [&] { return static_cast<int>(impl_->conns.size()) >= count; });
}

std::vector<LoopbackPeer::Frame> LoopbackPeer::Frames() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->frames;
}

std::vector<LoopbackPeer::Frame> LoopbackPeer::FramesOn(int conn) const {
  std::vector<Frame> out;
  for (auto& f : Frames()) {
    if (f.conn == conn) out.push_back(f);
  }
  return out;
}

bool LoopbackPeer::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
  return impl_->WaitUntil(timeout, [&] { return impl_->frames.size() >= count; });
}

// The predicate sees the live vector under the lock, without a copy. It must use its argument and
// not call Frames, which would lock the same mutex again.
bool LoopbackPeer::WaitFor(const std::function<bool(const std::vector<Frame>&)>& pred,
                           std::chrono::milliseconds timeout) const {
  return impl_->WaitUntil(timeout, [&] { return pred(impl_->frames); });
}

// An index not yet accepted gives false, with no waiting and no throw.
bool LoopbackPeer::ClientClosed(int conn) const {
  std::lock_guard lock(impl_->mutex);
  return conn >= 0 && static_cast<std::size_t>(conn) < impl_->clientClosed.size() &&
         impl_->clientClosed[static_cast<std::size_t>(conn)];
}

// The index is tested again at each wake-up, so the wait may begin before the connection has been
// accepted.
bool LoopbackPeer::WaitForClientClosed(int conn, std::chrono::milliseconds timeout) const {
  return impl_->WaitUntil(timeout, [&] {
    return conn >= 0 && static_cast<std::size_t>(conn) < impl_->clientClosed.size() &&
           impl_->clientClosed[static_cast<std::size_t>(conn)];
  });
}

std::string LoopbackPeer::LocalAddress(int conn) const { return impl_->Get(conn)->local; }

}  // namespace fishtest
