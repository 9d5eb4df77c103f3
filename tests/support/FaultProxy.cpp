/*
 * One thread polls the listening socket, a wake pipe and both ends of each client-server pair, and
 * copies what arrives at one end to the other. The setters only store a flag or queue bytes under
 * the mutex, and the loop acts on them on a later pass, so a fault takes effect after the call
 * rather than during it. Once that thread runs, it alone opens and closes the pairs' sockets,
 * until the destructor has joined it and closes what is left.
 */
#include "FaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace fishtest {

namespace {

void WriteAll(int fd, const std::uint8_t* data, std::size_t n) {
  while (n > 0) {
    // Without MSG_NOSIGNAL a peer that has already left would raise SIGPIPE and end the whole test
    // process. A short send continues with the remainder; a failed one drops it without telling
    // the caller.
    const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w <= 0) return;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Closed with a reset rather than an orderly end.
void Reset(int fd) {
  if (fd < 0) return;
  // Linger switched on with zero seconds makes close discard unsent data and send a reset.
  linger l{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  ::close(fd);
}

}  // namespace

struct FaultProxy::Impl {
  struct Link {
    int client = -1;
    int server = -1;  // -1: swallowed
  };

  std::uint16_t upstream = 0;
  int listenFd = -1;
  int wake[2] = {-1, -1};
  std::uint16_t port = 0;
  std::thread thread;
  std::atomic<bool> stop{false};

  mutable std::mutex mutex;
  bool blackHole = false;
  bool resetMidFrame = false;
  std::vector<std::vector<std::uint8_t>> injects;
  std::vector<Link> links;
  std::vector<std::uint8_t> fromClient;
  int accepted = 0;

  void Wake() {
    const char c = 1;
    (void)!::write(wake[1], &c, 1);
  }

  void Accept() {
    const int c = ::accept(listenFd, nullptr, nullptr);
    if (c < 0) return;
    std::lock_guard lock(mutex);
    // Counted before the upstream connect, so a client whose upstream refuses raises Accepted but
    // never shows in Open.
    ++accepted;
    Link link{c, -1};
    if (!blackHole) {
      const int s = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(upstream);
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        ::close(c);
        return;
      }
      link.server = s;
    }
    links.push_back(link);
  }

  void CloseLink(std::size_t i, bool reset) {
    Link l = links[i];
    if (reset) {
      Reset(l.client);
      Reset(l.server);
    } else {
      ::close(l.client);
      if (l.server >= 0) ::close(l.server);
    }
    // Erasing moves the later links down one place, so a caller walking the poll results by index
    // must stop after this call.
    links.erase(links.begin() + static_cast<long>(i));
  }

  void Run() {
    std::vector<std::uint8_t> buf(64 * 1024);
    while (!stop) {
      std::vector<pollfd> fds;
      {
        std::lock_guard lock(mutex);
        // Queued bytes go out between two relayed chunks, never inside one. They are cleared even
        // when no client is connected, so an injection made too early is lost.
        for (auto& bytes : injects)
          for (const Link& l : links) WriteAll(l.client, bytes.data(), bytes.size());
        injects.clear();
        fds.push_back({listenFd, POLLIN, 0});
        fds.push_back({wake[0], POLLIN, 0});
        for (const Link& l : links) {
          fds.push_back({l.client, POLLIN, 0});
          fds.push_back({l.server, POLLIN, 0});  // -1 is ignored by poll
        }
      }
      // Wake ends this wait at once; otherwise the loop looks at its flags and queue again after
      // at most 200 ms.
      if (::poll(fds.data(), fds.size(), 200) <= 0) continue;
      if (fds[1].revents) {
        char drain[64];
        (void)!::read(wake[0], drain, sizeof drain);
      }
      // Accept locks the mutex itself, so it has to run before the lock below is taken. It appends
      // its link behind the polled ones, so link i still matches slots 2 + 2i and 3 + 2i, and the
      // bound on f leaves the newcomer to the next poll.
      if (fds[0].revents & POLLIN) Accept();
      std::lock_guard lock(mutex);
      // Walk the links as polled; a link closed on the way ends this round.
      for (std::size_t i = 0, f = 2; i < links.size() && f + 1 < fds.size(); ++i, f += 2) {
        Link l = links[i];
        if (fds[f].fd != l.client) break;
        if (fds[f].revents & (POLLIN | POLLHUP | POLLERR)) {
          const ssize_t n = ::recv(l.client, buf.data(), buf.size(), 0);
          if (n <= 0) {
            CloseLink(i, false);
            break;
          }
          // Recorded before forwarding, so a swallowed client's bytes are kept as well.
          fromClient.insert(fromClient.end(), buf.data(), buf.data() + n);
          if (l.server >= 0) WriteAll(l.server, buf.data(), static_cast<std::size_t>(n));
        }
        if (l.server >= 0 && (fds[f + 1].revents & (POLLIN | POLLHUP | POLLERR))) {
          const ssize_t n = ::recv(l.server, buf.data(), buf.size(), 0);
          if (n <= 0) {
            CloseLink(i, false);
            break;
          }
          if (resetMidFrame) {
            resetMidFrame = false;
            // At least one byte is held back: of 100 received bytes 10 pass, of 5 only 4, and of 1
            // none.
            WriteAll(l.client, buf.data(), std::min<std::size_t>(static_cast<std::size_t>(n) - 1, 10));
            while (!links.empty()) CloseLink(0, true);
            break;
          }
          WriteAll(l.client, buf.data(), static_cast<std::size_t>(n));
        }
      }
    }
  }
};

FaultProxy::FaultProxy(std::uint16_t upstreamPort) : impl_(std::make_unique<Impl>()) {
  impl_->upstream = upstreamPort;
  impl_->listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  ::setsockopt(impl_->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, so the system picks a free one, which getsockname reads back
  // below.
  if (::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(impl_->listenFd, 16) != 0 || ::pipe(impl_->wake) != 0)
    throw std::runtime_error("FaultProxy: cannot listen");
  socklen_t len = sizeof addr;
  ::getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
  impl_->port = ntohs(addr.sin_port);
  impl_->thread = std::thread([this] { impl_->Run(); });
}

FaultProxy::~FaultProxy() {
  // Set before the wake, so that the woken loop sees it and leaves. After the join no lock is
  // needed to close the links.
  impl_->stop = true;
  impl_->Wake();
  impl_->thread.join();
  while (!impl_->links.empty()) impl_->CloseLink(0, false);
  ::close(impl_->listenFd);
  ::close(impl_->wake[0]);
  ::close(impl_->wake[1]);
}

std::uint16_t FaultProxy::port() const { return impl_->port; }

void FaultProxy::SetBlackHole(bool on) {
  std::lock_guard lock(impl_->mutex);
  // Read only when a connection is accepted; links already open keep relaying.
  impl_->blackHole = on;
}

void FaultProxy::ResetMidFrame() {
  std::lock_guard lock(impl_->mutex);
  impl_->resetMidFrame = true;
}

void FaultProxy::InjectToClient(std::vector<std::uint8_t> bytes) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->injects.push_back(std::move(bytes));
  }
  impl_->Wake();
}

std::vector<std::uint8_t> FaultProxy::FromClient() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->fromClient;
}

int FaultProxy::Accepted() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->accepted;
}

int FaultProxy::Open() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->links.size());
}

}  // namespace fishtest
