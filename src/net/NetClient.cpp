/*
 * Runs a server connection in two parts: a NetClient that lasts across reconnects, and one
 * NetSession per socket, whose work runs on an asio strand. Connect retires the old session and
 * installs a new one; completions report through the client, which ignores a session that is no
 * longer its current one. Status changes are latched under mutex_ until TakeStatusChange collects
 * them, while the send queue has its own lock. Reading goes frame by frame: RecvData starts one,
 * and handing it over makes room for the next.
 */
#include "net/NetClient.h"

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <string>

#include "framework/ZvDebug.h"
#include "net/NetIo.h"
#include "net/NetSession.h"
#include "net/NetText.h"

namespace ZvLib {

namespace {

// The protocol_id by which PopSend notices that a heart answer has left the queue.
constexpr std::uint32_t kHeartId = 3;

std::string DisconnectLine(const ServInfo& info) {
  return "server:" + info.strServer + ":" + std::to_string(info.nPort) + "  Disconnect";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// NetSession

NetSession::NetSession(std::shared_ptr<NetIo> io, std::weak_ptr<NetClient> client, INetClientHost* host,
                       ServInfo info)
    : io_(std::move(io)),
      strand_(asio::make_strand(io_->context())),
      socket_(strand_),
      timer_(strand_),
      client_(std::move(client)),
      host_(host),
      info_(std::move(info)) {}

NetSession::~NetSession() = default;

// Queues f on the strand, where handlers run one at a time, so the socket, timer and assembler
// need no lock.
template <typename F>
void NetSession::Post(F&& f) {
  // Once the completion thread is stopping nothing runs on the strand any more.
  if (!io_->Post(strand_, std::forward<F>(f))) closed_ = true;
}

// Gives the client only while this session still speaks for it: null once the session is closed or
// replaced, or the client is gone. The returned pointer keeps the client alive while a completion
// uses it.
std::shared_ptr<NetClient> NetSession::Owner() const {
  if (closed_) return nullptr;
  auto owner = client_.lock();
  if (!owner || !owner->IsCurrent(this)) return nullptr;
  return owner;
}

// Runs a timer beside the connect attempt. The limit covers the whole endpoint list, not each
// address.
void NetSession::StartConnect(std::vector<asio::ip::tcp::endpoint> endpoints,
                              std::chrono::milliseconds timeout) {
  Post([self = shared_from_this(), endpoints = std::move(endpoints), timeout]() mutable {
    if (self->closed_) return;
    self->timer_.expires_after(timeout);
    self->timer_.async_wait([self](const std::error_code& ec) {
      // Cancelling the timer also lands here, with ec set, and must leave the connected socket
      // open.
      if (ec || self->closed_) return;
      // Closing the socket ends the connect attempt with operation_aborted.
      self->timedOut_ = true;
      std::error_code ignored;
      self->socket_.close(ignored);
    });
    asio::async_connect(
        self->socket_, endpoints,
        [self](const std::error_code& ec, const asio::ip::tcp::endpoint&) { self->OnConnected(ec); });
  });
}

void NetSession::OnConnected(const std::error_code& ec) {
  timer_.cancel();
  auto owner = Owner();
  if (!owner) return;
  // The line comes before the status, so that it is written before the main thread acts on it.
  if (ec || timedOut_) {
    // The timer can close the socket after the connect succeeded but before this handler ran, so
    // timedOut_ means failure even when ec is clear. Its own text replaces the one for the aborted
    // operation.
    const std::string message =
        timedOut_ ? std::make_error_code(std::errc::timed_out).message() : ec.message();
    ZvDebug::ErrorF("connect server {0}:{1} Failed: {2}", info_.strServer, info_.nPort, message);
    owner->SetStatusFrom(this, NetState::CONNECTFAILED);
    return;
  }
  ZvDebug::NetWorkF("connect server {0}:{1} SUCC", info_.strServer, info_.nPort);
  // This is not yet ESTABLISHED: CanRead and CanWrite stay false until setStatus moves the client
  // on.
  owner->SetStatusFrom(this, NetState::CONNECTSUCC);
}

void NetSession::StartWrite(std::vector<std::uint8_t> frame) {
  Post([self = shared_from_this(), frame = std::move(frame)]() mutable {
    if (self->closed_) return;
    // async_write only refers to the bytes, so the completion handler shares their ownership until
    // the write has ended.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(frame));
    asio::async_write(self->socket_, asio::buffer(*bytes),
                      [self, bytes](const std::error_code& ec, std::size_t) {
                        auto owner = self->Owner();
                        if (!owner) return;
                        if (ec) {
                          self->Lost(*owner);
                          ZvDebug::Error(ec.message());
                          return;
                        }
                        owner->OnWriteDone(self.get());
                      });
  });
}

void NetSession::StartRead(std::unique_ptr<RecvPacket> packet) {
  Post([self = shared_from_this(), packet = std::move(packet)]() mutable {
    // A read still pending keeps the frame it is filling.
    if (self->closed_ || self->readPending_) return;
    self->assembler_.Begin(std::move(packet));
    self->ReadSome();
  });
}

// Asks for no more than the current field lacks, so bytes of the next frame stay in the socket. A
// 20-byte frame therefore takes at least three reads, of 4, 4 and 12 bytes. A Commit that needs
// more leads back here.
void NetSession::ReadSome() {
  std::span<std::uint8_t> into = assembler_.NextBuffer();
  readPending_ = true;
  socket_.async_read_some(
      asio::buffer(into.data(), into.size()),
      [self = shared_from_this()](const std::error_code& ec, std::size_t n) { self->OnRead(ec, n); });
}

void NetSession::OnRead(const std::error_code& ec, std::size_t n) {
  readPending_ = false;
  auto owner = Owner();
  if (!owner) {
    // The session was closed or replaced while this read was pending: only now may the frame
    // it was filling go.
    assembler_.Reset();
    return;
  }
  if (ec || n == 0) {
    // The end of the stream is an ordinary loss; any other failure is worth its message.
    if (ec && ec != asio::error::eof && !host_->IsQuitting()) ZvDebug::NetWork(ec.message());
    Lost(*owner);
    return;
  }
  switch (assembler_.Commit(n)) {
    case FrameAssembler::Step::NeedMore:
      ReadSome();
      return;
    case FrameAssembler::Step::BadLength:
      // Without a valid length the start of the next frame cannot be found, so the connection is
      // given up.
      Lost(*owner);
      return;
    case FrameAssembler::Step::Complete:
      break;
  }
  // An exception from the receiver costs this connection only; it must not leave the completion
  // handler and unwind the thread that runs it.
  try {
    host_->RecvFrame(assembler_.Take(), info_.nType, *owner);
  } catch (const std::exception& e) {
    if (!host_->IsQuitting()) ZvDebug::NetWork(e.what());
    Lost(*owner);
    return;
  }
  // reading_ is cleared only after RecvFrame has returned, so frames are handed over one at a time
  // and in order. A RecvData call made inside RecvFrame does nothing.
  owner->OnFrameTaken(this);
}

void NetSession::Lost(NetClient& owner) {
  ZvDebug::NetWork(DisconnectLine(info_));
  // A lost session takes nothing more from its socket. A failed write leaves the read beside it
  // pending: closing ends that read, and its completion finds the session closed.
  CloseNow();
  // The loss is reported once: with closed_ set, the completion of the other pending operation
  // finds no owner and ends quietly.
  owner.OnSessionLost(this);
}

void NetSession::Close() {
  Post([self = shared_from_this()] { self->CloseNow(); });
}

// Runs f on the strand behind the steps posted before it. Socket operations those steps started
// may still be pending then.
void NetSession::Barrier(std::function<void()> f) { io_->Post(strand_, std::move(f)); }

// Must run on the strand, as it touches the socket and the assembler; Close posts it there.
void NetSession::CloseNow() {
  closed_ = true;
  // The bytes of a pending read land in the frame being assembled until its completion has run.
  if (!readPending_) assembler_.Reset();
  std::error_code ignored;
  timer_.cancel();
  socket_.close(ignored);
}

// ---------------------------------------------------------------------------------------------
// NetClient

NetClient::NetClient(std::shared_ptr<NetIo> io, INetClientHost* host) : io_(std::move(io)), host_(host) {}

// The posted close keeps the session alive until it has run. By now the session's weak pointer no
// longer locks, so its completions cannot reach the dying client.
NetClient::~NetClient() {
  // Releasing a connection closes its socket.
  if (session_) session_->Close();
}

// Does nothing while CONNECTING, or while ESTABLISHED to an equal record; other states start
// afresh. The client must be owned by a shared_ptr, since the session gets weak_from_this and its
// completions would otherwise find no owner. Failures are not returned but show up as
// CONNECTFAILED.
void NetClient::Connect(const ServInfo* info) {
  if (info == nullptr) return;
  ZvDebug::NetWorkF("start connetting {0}:{1}...", info->strServer, info->nPort);

  std::shared_ptr<NetSession> session;
  std::shared_ptr<NetSession> replaced;
  {
    std::lock_guard lock(mutex_);
    if (session_ && status_ == NetState::ESTABLISHED && server_.Equals(info)) return;
    if (status_ == NetState::CONNECTING) return;
    askedToConnect_ = true;
    server_ = *info;
    replaced = std::move(session_);
    session = std::make_shared<NetSession>(io_, weak_from_this(), host_, *info);
    session_ = session;
    // Completions of the old session are ignored from here on and could no longer clear these
    // flags, which would then block sends and reads on the new one.
    isSending_ = false;
    reading_ = false;
    SetStatusLocked(NetState::CONNECTING);
  }
  io_->Track(session);
  // The earlier socket is retired; its completions find their session replaced.
  if (replaced) replaced->Close();

  auto fail = [&](const std::string& full, const std::string& message) {
    ZvDebug::ErrorF("{0}:{1}", full, message);
    SetStatusFrom(session.get(), NetState::CONNECTFAILED);
  };
  if (!io_->running()) {
    const auto ec = asio::error::make_error_code(asio::error::shut_down);
    fail(ErrorFullText(ec), ec.message());
    return;
  }

  std::error_code ec;
  std::vector<asio::ip::tcp::endpoint> endpoints;
  const std::string port = std::to_string(info->nPort);
  // Checked before the cast to 16 bits below, which would wrap: 65616 would become port 80.
  if (info->nPort < 1 || info->nPort > 65535) {
    ec = std::make_error_code(std::errc::invalid_argument);
  } else if (info->isIp) {
    ZvDebug::NetWorkF("connetting {0}({1}):{2}...", info->strServer, info->strIp, info->nPort);
    const auto address = asio::ip::make_address(info->strIp, ec);
    if (!ec) endpoints.emplace_back(address, static_cast<unsigned short>(info->nPort));
  } else {
    ZvDebug::NetWorkF("connetting {0}:{1}...", info->strServer, info->nPort);
    // The lookup blocks the calling (main) thread; its addresses, IPv4 and IPv6, are tried in
    // the order found.
    asio::ip::tcp::resolver resolver(io_->context());
    const auto results =
        resolver.resolve(info->strServer, port, asio::ip::resolver_base::numeric_service, ec);
    if (!ec) {
      for (const auto& entry : results) endpoints.push_back(entry.endpoint());
      if (endpoints.empty()) ec = asio::error::host_not_found;
    }
  }
  if (ec) {
    fail(ErrorFullText(ec), ec.message());
    return;
  }
  session->StartConnect(std::move(endpoints), connectTimeout_);
}

// Works on a copy, because Connect overwrites server_ while it still reads the record it was
// given.
void NetClient::ReConnect() {
  const ServInfo info = server();
  Connect(&info);
}

// Detaches the session before closing it, so its late completions cannot replace CLOSED with
// another status. The lock is released in between, so mutex_ is not held while ClearSend takes
// sendMutex_. Unsent messages are dropped only if there was a session.
void NetClient::Close() {
  std::shared_ptr<NetSession> session;
  {
    std::lock_guard lock(mutex_);
    session = std::move(session_);
  }
  if (session) {
    ClearSend();
    session->Close();
  }
  std::lock_guard lock(mutex_);
  SetStatusLocked(NetState::CLOSED);
}

// True means that the write was handed to the strand, not that the bytes went out. The caller
// claims the write slot first with TryBeginSend; it is not checked here.
bool NetClient::SendData(std::vector<std::uint8_t> frame) {
  std::shared_ptr<NetSession> session;
  {
    std::lock_guard lock(mutex_);
    session = session_;
  }
  if (!session) {
    ZvDebug::Error("send on a connection without socket");
    return false;
  }
  // A write that cannot start shows up as a failed completion, which ends the connection.
  session->StartWrite(std::move(frame));
  return true;
}

void NetClient::RecvData() {
  std::shared_ptr<NetSession> session;
  {
    std::lock_guard lock(mutex_);
    // Lets repeated calls pass without effect while a frame is still being read.
    if (reading_ || !session_ || status_ != NetState::ESTABLISHED) return;
    reading_ = true;
    session = session_;
  }
  session->StartRead(host_->GetPacket());
}

NetState NetClient::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void NetClient::setStatus(NetState value) {
  std::lock_guard lock(mutex_);
  SetStatusLocked(value);
}

// The caller holds mutex_. Setting the same value again raises no change flag.
void NetClient::SetStatusLocked(NetState value) {
  if (status_ == value) return;
  status_ = value;
  statusChg_ = true;
}

bool NetClient::statusChg() const {
  std::lock_guard lock(mutex_);
  return statusChg_;
}

void NetClient::setStatusChg(bool value) {
  std::lock_guard lock(mutex_);
  statusChg_ = value;
}

// Reads and clears the flag under one lock, so a change from another thread is not lost in
// between. Only the latest status is kept: CONNECTING followed by CONNECTSUCC before a call yields
// CONNECTSUCC alone.
bool NetClient::TakeStatusChange(NetState& status) {
  std::lock_guard lock(mutex_);
  if (!statusChg_) return false;
  statusChg_ = false;
  status = status_;
  return true;
}

ServInfo NetClient::server() const {
  std::lock_guard lock(mutex_);
  return server_;
}

void NetClient::setServer(const ServInfo& info) {
  std::lock_guard lock(mutex_);
  server_ = info;
}

// Stays true after Close, so it tells whether a connect was ever begun, not whether one is wanted
// now.
bool NetClient::askedToConnect() const {
  std::lock_guard lock(mutex_);
  return askedToConnect_;
}

bool NetClient::isSending() const {
  std::lock_guard lock(mutex_);
  return isSending_;
}

void NetClient::setIsSending(bool value) {
  std::lock_guard lock(mutex_);
  isSending_ = value;
}

bool NetClient::IsConn() const {
  std::lock_guard lock(mutex_);
  return session_ && status_ == NetState::ESTABLISHED;
}

bool NetClient::CanRead() const { return IsConn(); }

bool NetClient::CanWrite() const {
  std::lock_guard lock(mutex_);
  return session_ && status_ == NetState::ESTABLISHED && !isSending_;
}

// Claims the single write slot, testing and setting it under one lock so that two callers cannot
// both win. Overlapping async_write calls on one socket could mix their bytes. OnWriteDone frees
// the slot; after a failed write it stays taken until the next Connect or setIsSending(false).
bool NetClient::TryBeginSend() {
  std::lock_guard lock(mutex_);
  if (!session_ || status_ != NetState::ESTABLISHED || isSending_) return false;
  isSending_ = true;
  return true;
}

bool NetClient::IsCurrent(const NetSession* session) const {
  std::lock_guard lock(mutex_);
  return session_.get() == session;
}

void NetClient::SetStatusFrom(const NetSession* session, NetState value) {
  {
    std::lock_guard lock(mutex_);
    // Compared under the same lock that sets the status, so an old session cannot overwrite the
    // state of one just installed by Connect.
    if (session_.get() != session) return;
    SetStatusLocked(value);
  }
  // Called without the lock, since the host may ask for the status, which locks mutex_ again.
  if (host_) host_->OnStatusChanged();
}

void NetClient::OnSessionLost(const NetSession* session) {
  {
    std::lock_guard lock(mutex_);
    if (session_.get() != session) return;
    // The lost session stays in session_; the status alone now bars reads and sends.
    reading_ = false;
    SetStatusLocked(NetState::DISCONNECT);
  }
  if (host_) host_->OnStatusChanged();
}

void NetClient::OnFrameTaken(const NetSession* session) {
  std::lock_guard lock(mutex_);
  if (session_.get() == session) reading_ = false;
}

void NetClient::OnWriteDone(const NetSession* session) {
  std::lock_guard lock(mutex_);
  if (session_.get() == session) isSending_ = false;
}

void NetClient::PushSend(std::unique_ptr<FishStructs::MsgHead> message) {
  if (!message) return;
  std::lock_guard lock(sendMutex_);
  sendList_.push_back(std::move(message));
}

// Keeps at most one heart answer waiting, so they cannot pile up while sending is stalled. On
// false the given answer is discarded.
bool NetClient::PushHeartAnswer(std::unique_ptr<FishStructs::MsgHead> answer) {
  std::lock_guard lock(sendMutex_);
  if (heartQueued_) return false;
  heartQueued_ = true;
  sendList_.push_back(std::move(answer));
  return true;
}

std::unique_ptr<FishStructs::MsgHead> NetClient::PopSend() {
  std::lock_guard lock(sendMutex_);
  if (sendList_.empty()) return nullptr;
  auto message = std::move(sendList_.front());
  sendList_.pop_front();
  // Cleared when the answer leaves the queue, not when it is written, so the next one may already
  // queue up behind it.
  if (message->protocol_id == kHeartId) heartQueued_ = false;
  return message;
}

bool NetClient::HasSend() const {
  std::lock_guard lock(sendMutex_);
  return !sendList_.empty();
}

std::size_t NetClient::SendCount() const {
  std::lock_guard lock(sendMutex_);
  return sendList_.size();
}

void NetClient::ClearSend() {
  std::lock_guard lock(sendMutex_);
  sendList_.clear();
  // Must go with the emptied list; left set, it would refuse the heart answers that follow.
  heartQueued_ = false;
}

}  // namespace ZvLib
