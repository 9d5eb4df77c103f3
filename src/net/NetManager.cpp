#include "net/NetManager.h"

#include <thread>

#include "framework/ZvDebug.h"
#include "net/NetIo.h"
#include "net/NetText.h"
#include "net/PacketManager.h"
#include "protocol/ByteArray.h"
#include "protocol/Crc64.h"

namespace ZvLib {

namespace {

// What the update server may send the client (besides keep-alive probes): its switches and its
// notices. Anything else on that connection reaches no handler.
bool UpdateServerMayDeliver(int id) {
  using FishStructs::MsgType;
  return id == static_cast<int>(MsgType::UPD_SWITCH_RESPONE) ||
         id == static_cast<int>(MsgType::UPD_NOTICE_RESPONE);
}

template <typename F>
void LogException(const char* prefix, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ZvDebug::ErrorF(std::string(prefix) + " Exception {0}:{1}", ExceptionFullText(e), e.what());
  } catch (...) {
    ZvDebug::ErrorF(std::string(prefix) + " Exception {0}:{1}", "unknown exception", "unknown exception");
  }
}

}  // namespace

NetManager::NetManager() : io_(std::make_shared<NetIo>()), mainThread_(std::this_thread::get_id()) {
  if (engine::Host::HasCurrent()) {
    host_ = &engine::Host::Current();
    wake_ = host_->frameWake();
  }
  io_->Start();
}

void NetManager::OnStatusChanged() {
  if (wake_) wake_->Signal();
}

void NetManager::AwaitAnswer() {
  if (host_ && std::this_thread::get_id() == mainThread_) host_->RunNextFrameOnWake();
}

NetManager::~NetManager() { StopThreads(); }

void NetManager::onStart() {
  ComponentManagerBase::onStart();
  worker_ = ThreadManager::Instance()->CreateThread([this] { return ThreadMain(); });
  std::lock_guard lock(poolMutex_);
  _poolPacket.clear();
}

void NetManager::Update() {
  CheckState();
  const int awaited = awaitedAnswers_;
  while (DispatchPack()) {
  }
  // An answer may come as more than one message (a login: the authentication result, then the
  // answer), so the frame that brought the count to 0 still lets an arrival end its wait.
  if (awaitedAnswers_ > 0 || awaited > 0) AwaitAnswer();
}

void NetManager::onDestroy() {
  StopThreads();
  ComponentManagerBase::onDestroy();
}

void NetManager::StopWorker() {
  if (worker_ != 0) {
    if (auto* threads = ThreadManager::Instance()) threads->StopThread(worker_);
    worker_ = 0;
  }
}

void NetManager::StopThreads() {
  // The worker first (it posts to the sockets), then the completion thread.
  StopWorker();
  if (io_) io_->Stop();
}

bool NetManager::WorkerRunning() const { return worker_ != 0; }
bool NetManager::IoRunning() const { return io_ && io_->running(); }

std::vector<std::shared_ptr<NetClient>> NetManager::Snapshot() const {
  std::lock_guard lock(tableMutex_);
  std::vector<std::shared_ptr<NetClient>> out;
  out.reserve(_clientList.size());
  for (const auto& [type, client] : _clientList) out.push_back(client);
  return out;
}

void NetManager::Snapshot(std::vector<std::shared_ptr<NetClient>>& out) const {
  out.clear();
  std::lock_guard lock(tableMutex_);
  for (const auto& [type, client] : _clientList) out.push_back(client);
}

std::shared_ptr<NetClient> NetManager::GetClient(ServerType type) {
  std::lock_guard lock(tableMutex_);
  auto& slot = _clientList[type];
  if (!slot) slot = std::make_shared<NetClient>(io_, this);
  return slot;
}

void NetManager::Connect(const ServInfo* info) {
  if (info == nullptr) return;
  GetClient(info->nType)->Connect(info);
  AwaitAnswer();
}

void NetManager::Connect(const std::string& host, int port, ServerType type, bool autoReconn) {
  ServInfo info;
  info.strServer = host;
  info.nPort = port;
  info.nType = type;
  info.autoReconn = autoReconn;
  Connect(&info);
}

void NetManager::DisConnect(ServerType type) {
  auto client = GetClient(type);
  {
    std::lock_guard lock(tableMutex_);
    auto it = _clientList.find(type);
    if (it != _clientList.end() && it->second == client) _clientList.erase(it);
  }
  client->Close();
}

bool NetManager::IsConn(ServerType type) { return GetClient(type)->IsConn(); }

bool NetManager::SendMessage(std::unique_ptr<FishStructs::MsgHead> message, ServerType type) {
  if (!message) return false;
  auto client = GetClient(type);
  if (!client->IsConn()) return false;
  client->PushSend(std::move(message));
  if (std::this_thread::get_id() == mainThread_) {
    ++awaitedAnswers_;
    AwaitAnswer();
  }
  return true;
}

std::unique_ptr<RecvPacket> NetManager::GetPacket() {
  {
    std::lock_guard lock(poolMutex_);
    if (!_poolPacket.empty()) {
      auto packet = std::move(_poolPacket.front());
      _poolPacket.pop_front();
      return packet;
    }
  }
  return std::make_unique<RecvPacket>();
}

void NetManager::RecyclePacket(std::unique_ptr<RecvPacket> packet) {
  if (!packet) return;
  packet->Clear();
  std::lock_guard lock(poolMutex_);
  _poolPacket.push_back(std::move(packet));
}

void NetManager::RecvData(std::unique_ptr<RecvPacket> frame, ServerType type) {
  auto client = GetClient(type);
  RecvFrame(std::move(frame), type, *client);
}

void NetManager::RecvFrame(std::unique_ptr<RecvPacket> frame, ServerType type, NetClient& from) {
  if (!frame) return;
  // A frame shorter than its header or longer than its bytes throws here: a broken stream.
  if (!Crc64::CRC64::CheckCrc64(frame->frame())) return;
  if (frame->nMsgId == MSG_HEART) {
    // Answered on the connection that received the probe; one answer waits at most, so a
    // flood of probes cannot grow the send queue.
    if (from.IsConn()) {
      auto answer = std::make_unique<FishStructs::MsgHead>();
      answer->protocol_id = MSG_HEART;
      from.PushHeartAnswer(std::move(answer));
    }
    return;
  }
  if (type == ServerType::UPDATE_SERVER && !UpdateServerMayDeliver(frame->nMsgId)) {
    ZvDebug::NetWorkF("update server message {0} dropped", frame->nMsgId);
    return;
  }
  {
    std::lock_guard lock(recvMutex_);
    _recvList.push_back(std::move(frame));
  }
  if (wake_) wake_->Signal();
}

TRHEAD_RESULT NetManager::ThreadMain() {
  LogException("NetManger threadMain", [this] {
    ThreadSendPack();
    ThreadRecvPack();
  });
  return TRHEAD_RESULT::SLEEP;
}

bool NetManager::SendNext(NetClient& client) {
  if (!client.HasSend() || !client.TryBeginSend()) return false;
  std::unique_ptr<FishStructs::MsgHead> message = client.PopSend();
  if (!message) {
    client.setIsSending(false);
    return false;
  }
  std::vector<std::uint8_t> frame;
  try {
    FishStructs::ByteArray writer;
    message->packData(writer);
    frame = writer.takeBytes();
  } catch (...) {
    // The message cannot be packed: it is lost, the connection stays usable.
    client.setIsSending(false);
    throw;
  }
  client.SendData(std::move(frame));
  return true;
}

void NetManager::ThreadSendPack() {
  Snapshot(workerClients_);
  try {
    for (const auto& client : workerClients_) SendNext(*client);
  } catch (...) {
    workerClients_.clear();
    throw;
  }
  workerClients_.clear();
}

void NetManager::FlushSends(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  const auto clients = Snapshot();
  for (;;) {
    bool pending = false;
    for (const auto& client : clients) {
      if (!client->IsConn()) continue;
      try {
        SendNext(*client);
      } catch (const std::exception& e) {
        ZvDebug::ErrorF("NetManger Release Exception {0}", e.what());
      }
      // A write in flight or a message behind it keeps the flush going.
      pending = pending || client->isSending() || client->HasSend();
    }
    if (!pending) return;
    if (std::chrono::steady_clock::now() >= until) {
      std::size_t left = 0;
      for (const auto& client : clients) left += client->SendCount() + (client->isSending() ? 1 : 0);
      ZvDebug::WarnF("NetManger Release: {0} messages not written in time", left);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void NetManager::ThreadRecvPack() {
  Snapshot(workerClients_);
  try {
    for (const auto& client : workerClients_) {
      if (client->IsConn()) client->RecvData();
    }
  } catch (...) {
    workerClients_.clear();
    throw;
  }
  workerClients_.clear();
}

void NetManager::SendEvent(Events::EventsNetState state, const ServInfo& info) {
  EventSystem::SendEvent(state, std::any(info));
}

void NetManager::CheckState() {
  // Borrowed for the walk: an event handler that comes back here finds the member empty and
  // makes its own list.
  std::vector<std::shared_ptr<NetClient>> clients = std::move(mainClients_);
  Snapshot(clients);
  struct GiveBack {
    std::vector<std::shared_ptr<NetClient>>& home;
    std::vector<std::shared_ptr<NetClient>>& list;
    ~GiveBack() {
      list.clear();
      home = std::move(list);
    }
  } giveBack{mainClients_, clients};
  for (const auto& client : clients) {
    NetState status;
    if (!client->TakeStatusChange(status)) {
      if (client->status() == NetState::CONNECTING) AwaitAnswer();
      continue;
    }
    switch (status) {
      case NetState::CONNECTSUCC:
        client->setStatus(NetState::ESTABLISHED);
        SendEvent(Events::EventsNetState::Connect, client->server());
        break;
      case NetState::DISCONNECT: {
        client->setStatus(NetState::NOTCONNT);
        const ServInfo info = client->server();
        SendEvent(Events::EventsNetState::Disconnect, info);
        // Only this very connection leaves the table: a handler may have made a new one for
        // the type meanwhile.
        std::lock_guard lock(tableMutex_);
        auto it = _clientList.find(info.nType);
        if (it != _clientList.end() && it->second == client) _clientList.erase(it);
        break;
      }
      case NetState::CONNECTFAILED:
        client->setStatus(NetState::NOTCONNT);
        SendEvent(Events::EventsNetState::ConnectFailed, client->server());
        break;
      default:
        break;
    }
  }
}

bool NetManager::DispatchPack() {
  std::unique_ptr<RecvPacket> frame;
  {
    std::lock_guard lock(recvMutex_);
    if (_recvList.empty()) return false;
    frame = std::move(_recvList.front());
    _recvList.pop_front();
  }
  if (awaitedAnswers_ > 0) --awaitedAnswers_;
  LogException("NetManger DispatchPack",
               [&] { PacketManager::Instance()->OnRecvPacket(frame->nMsgId, frame->frame()); });
  RecyclePacket(std::move(frame));
  return true;
}

void NetManager::Release() {
  // Closing a socket aborts the write in flight, so the queues are written out first; the
  // worker is stopped so that this thread alone sends meanwhile.
  StopWorker();
  FlushSends(releaseFlushTime_);
  std::map<ServerType, std::shared_ptr<NetClient>> clients;
  {
    std::lock_guard lock(tableMutex_);
    clients.swap(_clientList);
  }
  for (auto& [type, client] : clients) client->Close();
  clients.clear();
  StopThreads();
  ComponentManagerBase::Release();
}

std::size_t NetManager::ClientCount() const {
  std::lock_guard lock(tableMutex_);
  return _clientList.size();
}

std::size_t NetManager::PoolCount() const {
  std::lock_guard lock(poolMutex_);
  return _poolPacket.size();
}

std::size_t NetManager::RecvCount() const {
  std::lock_guard lock(recvMutex_);
  return _recvList.size();
}

}  // namespace ZvLib
