/*
 * Opens the start windows of the hall one after another and turns jump texts into windows, web
 * pages or a quick join. Login copies the registered names into visit_, entering the hall opens
 * the first that can be shown, and a listener on the window manager's close event continues with
 * the rest. An unset visit_ means no round is running, so once a round has ended, entering the
 * hall opens nothing until the next login. Jump texts are split at '|' and end in the FuncJump
 * overload that takes a type and two pieces.
 */
#include "app/hall/HallManagers.h"

#include <algorithm>
#include <charconv>

#include "data/RoomServices.h"
#include "engine/core/Console.h"
#include "framework/ZvDebug.h"
#include "framework/ZvFormat.h"
#include "net/http/BrowersManager.h"
#include "ui/WindowManager.h"

// ---- Start windows ------------------------------------------------------------------------

void StartWindowMgr::AddStartWindow(const std::string& key, SwitchDefine flag) {
  registered_.push_back(key);
  if (flag != SwitchDefine::None) switches_[key] = flag;
}

void StartWindowMgr::ClearList() {
  // The queue is emptied but stays set; the next ShowNext finds nothing left, ends the round and
  // removes the listener.
  if (visit_) visit_->clear();
}

void StartWindowMgr::RemoveStartWindow(const std::string& key) {
  if (visit_) std::erase(*visit_, key);
}

void StartWindowMgr::OnLogin() { visit_ = registered_; }

void StartWindowMgr::OnEnterHall() {
  if (!visit_) return;
  // The listener must be in place before the first window opens, or its closing would not bring up
  // the next one.
  Chain();
  ShowNext();
}

void StartWindowMgr::ShowNext() {
  while (visit_ && !visit_->empty()) {
    const std::string name = visit_->front();
    // Taken out before opening, so a window that is switched off or fails to open is not tried
    // again and the loop always moves on.
    visit_->erase(visit_->begin());
    if (name.empty()) continue;
    if (auto it = switches_.find(name);
        it != switches_.end() && !ZvData::DataSwitch::Instance()->SwitchFlag(it->second, false))
      continue;
    // One window at a time: after a success the loop stops and waits for OnWindowClosed.
    if (WindowManager::AddWindow<WindowBase>(name, "", CreateWinMode::CloseCurWin)) return;
    ZvLib::ZvDebug::Error("start window " + name + " did not open");
  }
  visit_.reset();
  Unchain();
}

void StartWindowMgr::OnWindowClosed(const std::string& closing, const std::string& next) {
  engine::Console::Info("onCloseWIndow:" + closing + ":" + next);
  if (!visit_) {
    Unchain();
    return;
  }
  // A queued window that was opened and closed some other way counts as seen.
  std::erase(*visit_, closing);
  // A named next window holds the queue back; it continues when a window closes with none to
  // follow.
  if (next.empty()) ShowNext();
}

void StartWindowMgr::Chain() {
  // Dropping any earlier listener first keeps a repeated hall entry from advancing the queue twice
  // per close.
  Unchain();
  ZvLib::IWindowManager* mgr = WindowManager::SceneMgr();
  if (!mgr) return;
  chainedTo_ = mgr;
  listener_ = mgr->onCloseFunc().AddListener(
      [this](const std::string& closing, const std::string& next) { OnWindowClosed(closing, next); });
}

void StartWindowMgr::Unchain() {
  // The scene's manager may be gone with its scene; only a live one is unchained.
  if (listener_ && chainedTo_ && WindowManager::SceneMgr() == chainedTo_)
    WindowManager::SceneMgr()->onCloseFunc().RemoveListener(listener_);
  listener_ = 0;
  chainedTo_ = nullptr;
}

void StartWindowMgr::OnLeaveGame() {
  visit_.reset();
  Unchain();
}

void StartWindowMgr::Release() {
  registered_.clear();
  switches_.clear();
}

// ---- Function jumps -----------------------------------------------------------------------

namespace ZvLib {

namespace {

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find('|', from);
    // Empty pieces are kept so positions do not shift: "a||b" gives "a", "" and "b", and an empty
    // text gives one empty piece.
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

std::string Piece(const std::vector<std::string>& pieces, std::size_t i) {
  return i < pieces.size() ? pieces[i] : std::string();
}

// Jump texts are not trusted to open anything but web pages.
bool IsWebAddress(const std::string& url) {
  // rfind with position 0 tests only the start of the text, and the comparison is case-sensitive.
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

FuncJumpType FuncJumpManager::TypeOf(const std::string& text) {
  int n = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, n);
  // The whole piece must be a number: an empty text or "3x" is Unkown. The switch then lets only
  // listed values through.
  if (ec != std::errc() || ptr != end) return FuncJumpType::Unkown;
  switch (static_cast<FuncJumpType>(n)) {
    case FuncJumpType::ExternalJump:
    case FuncJumpType::InternalJump:
    case FuncJumpType::QuickStart:
    case FuncJumpType::FunctionJump:
    case FuncJumpType::FunctionJumpSubWindow:
    case FuncJumpType::FunctionJumpGlobalWindow:
    case FuncJumpType::FunctionJumpSubGlobalWindow:
      return static_cast<FuncJumpType>(n);
    default:
      return FuncJumpType::Unkown;
  }
}

void FuncJumpManager::FuncJump(const std::string& content) {
  ZvDebug::Info("FuncJump: " + content);
  const auto pieces = Split(content);
  // Missing pieces become empty strings, and pieces after the third are ignored.
  FuncJump(TypeOf(Piece(pieces, 0)), Piece(pieces, 1), Piece(pieces, 2));
}

void FuncJumpManager::FuncJump(FuncJumpType type, const std::string& content) {
  ZvDebug::InfoF("FuncJumpType:{0} content:{1}", static_cast<int>(type), content);
  const auto pieces = Split(content);
  FuncJump(type, Piece(pieces, 0), Piece(pieces, 1));
}

void FuncJumpManager::FuncJump(FuncJumpType type, const std::string& first, const std::string& second) {
  std::any data;
  // Without a second piece data stays an empty any, so a window can tell no argument from a text.
  if (!second.empty()) data = second;
  switch (type) {
    case FuncJumpType::ExternalJump:
    case FuncJumpType::InternalJump:
      if (!IsWebAddress(first)) {
        ZvDebug::Error("FuncJump: not a web address");
        return;
      }
      if (IBrowersManager* browser = BrowersManager::Instance()) {
        if (type == FuncJumpType::ExternalJump)
          browser->showByBrowser(first);
        else
          browser->ShowNormalWebView(first);
      }
      return;
    case FuncJumpType::QuickStart:
      if (IJoinGameManager* join = ServiceSource<IJoinGameManager>::Get()) join->fastJoinGame();
      return;
    case FuncJumpType::FunctionJump:
      WindowManager::AddWindow<WindowBase>(first, "", CreateWinMode::CloseCurWin, true, true, data);
      return;
    case FuncJumpType::FunctionJumpSubWindow:
      WindowManager::AddSubWindow<WindowBase>(first, "", true, true, data);
      return;
    case FuncJumpType::FunctionJumpGlobalWindow:
      WindowManager::AddGlobalWindow<WindowBase>(first, "", CreateWinMode::CloseCurWin, true, true, data);
      return;
    case FuncJumpType::FunctionJumpSubGlobalWindow:
      WindowManager::AddGlobalSubWindow<WindowBase>(first, "", true, true, data);
      return;
    default:
      ZvDebug::Error("FuncJump UnHandle Action");
      return;
  }
}

}  // namespace ZvLib
