// The hall's two dispatch managers: the queue of windows opened one after another at the first
// hall entry after a login, and the dispatcher of "type|a|b" function-jump texts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/DataSwitch.h"
#include "framework/ManagerBase.h"

class IStartWindowMgr : public ZvLib::IManager {
 public:
  virtual void AddStartWindow(const std::string& key, SwitchDefine flag) = 0;
  virtual void ClearList() = 0;
  virtual void RemoveStartWindow(const std::string& key) = 0;
  template <typename T>
  void AddStartWindow(SwitchDefine flag) {
    AddStartWindow(T::kName, flag);
  }
};

class StartWindowMgr : public ZvLib::ManagerBase<StartWindowMgr, IStartWindowMgr> {
 public:
  static constexpr const char* kName = "StartWindowMgr";
  using IStartWindowMgr::AddStartWindow;
  void AddStartWindow(const std::string& key, SwitchDefine flag) override;
  void ClearList() override;
  void RemoveStartWindow(const std::string& key) override;
  void OnLogin() override;
  void OnEnterHall() override;
  void OnLeaveGame() override;
  void Release() override;
  // The names still to show in this visit (none outside a visit).
  const std::optional<std::vector<std::string>>& visit() const { return visit_; }

 private:
  void ShowNext();
  void OnWindowClosed(const std::string& closing, const std::string& next);
  void Chain();
  void Unchain();
  std::vector<std::string> registered_;
  std::map<std::string, SwitchDefine> switches_;
  std::optional<std::vector<std::string>> visit_;
  int listener_ = 0;
  void* chainedTo_ = nullptr;
};

namespace ZvLib {

enum class FuncJumpType : int {
  Unkown = 0,
  ExternalJump = 100,
  InternalJump = 101,
  QuickStart = 102,
  FunctionJump = 200,
  FunctionJumpSubWindow = 201,
  FunctionJumpGlobalWindow = 202,
  FunctionJumpSubGlobalWindow = 203,
};

class IFuncJumpManager : public IManager {
 public:
  virtual void FuncJump(const std::string& content) = 0;
  virtual void FuncJump(FuncJumpType type, const std::string& content) = 0;
};

class FuncJumpManager : public ManagerBase<FuncJumpManager, IFuncJumpManager> {
 public:
  static constexpr const char* kName = "FuncJumpManager";
  void FuncJump(const std::string& content) override;
  void FuncJump(FuncJumpType type, const std::string& content) override;
  void FuncJump(FuncJumpType type, const std::string& first, const std::string& second);
  // The type a number names, else Unkown.
  static FuncJumpType TypeOf(const std::string& text);
};

}  // namespace ZvLib
