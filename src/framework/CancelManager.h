// The back-key stack: back actions in registration order; once per frame, when the Escape
// key (the device's back key) went down, the newest one runs. One press runs at most one
// action. While CanCancel is false (the busy overlay is shown) the key does nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/ComponentManagerBase.h"

namespace ZvLib {

class CancelItem {
 public:
  int id = 0;
  bool autoRelease = false;  // removed from the stack before its action runs
  std::function<void()> func;

  // Removes this entry from the back-key manager, when that manager exists.
  void Release();
  // By ascending id: -1, 0 or 1.
  static int Sort(const CancelItem& a, const CancelItem& b) { return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0); }
};

class ICancelManager : public IManager {
 public:
  virtual bool CanCancel() const = 0;
  virtual void SetCanCancel(bool on) = 0;
  // Null for an empty action (no id is used up).
  virtual std::shared_ptr<CancelItem> Register(std::function<void()> action, bool autoRelease) = 0;
  // Removes the first entry with the same id; nothing for null or an unknown entry.
  virtual void UnRegister(const std::shared_ptr<CancelItem>& item) = 0;
  virtual void UnRegister(const CancelItem* item) = 0;
};

class CancelManager : public ComponentManagerBase<CancelManager, ICancelManager> {
 public:
  static constexpr const char* kName = "CancelManager";

  void Init() override;
  void Clear() override;

  bool CanCancel() const override { return canCancel_; }
  void SetCanCancel(bool on) override { canCancel_ = on; }
  std::shared_ptr<CancelItem> Register(std::function<void()> action, bool autoRelease) override;
  void UnRegister(const std::shared_ptr<CancelItem>& item) override { UnRegister(item.get()); }
  void UnRegister(const CancelItem* item) override;

  size_t Count() const { return listCancelItem_.size(); }

 protected:
  void Update() override;

 private:
  int index_ = 0;  // running id, never reset
  std::vector<std::shared_ptr<CancelItem>> listCancelItem_;
  bool canCancel_ = false;
};

}  // namespace ZvLib
