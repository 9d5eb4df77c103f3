// Data modules: one object per type holding one part of the shared state that outlives windows and
// scenes (the account, mail, notices, broadcasts, room list, switches, the current room). A
// module is made on its first Instance, registered in DataCenter under its class's short name
// (T::kName), subscribed once to the lifecycle broadcasts and initialised; it lives until the
// process ends. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Manager.h"
#include "framework/ManagerBase.h"
#include "framework/ObjMgrDict.h"

namespace ZvData {

class IDataModule : public ZvLib::IManager {};

class IDataCenter : public ZvLib::IManager {
 public:
  // The module registered under T's name when it is a T, else null.
  template <typename T>
  T* GetModule() {
    return Modules().template GetModule<T>();
  }
  // The registered T, or a new one registered under T's name; then subscribed again (which
  // leaves one subscription, at the end of every list) and initialised.
  template <typename T>
  T* AddModule() {
    if (T* existing = GetModule<T>()) return existing;
    T* module = Modules().template AddModule<T>();
    ZvLib::Manager::Instance()->MgrFunc()->AddManager(module);
    module->Init();
    return module;
  }
  // Tests only: destroys the module registered under T's name (it leaves the broadcasts).
  template <typename T>
  void DiscardModuleForTests() {
    Modules().template RemoveModule<T>();
  }

 protected:
  virtual ZvLib::ObjMgrDict<IDataModule>& Modules() = 0;
};

class DataCenter : public ZvLib::ManagerBase<DataCenter, IDataCenter> {
 public:
  static constexpr const char* kName = "DataCenter";
  // Unlike other managers, the registry clears nothing at creation.
  void Init() override {}

 protected:
  ZvLib::ObjMgrDict<IDataModule>& Modules() override { return dataMoudle_; }

 private:
  ZvLib::ObjMgrDict<IDataModule> dataMoudle_;
};

template <typename T>
class DataModule : public ZvLib::ManagerHooks<IDataModule> {
 public:
  static T* Instance() {
    if (s_instance) return s_instance;
    IDataCenter* center = DataCenter::Instance();
    s_instance = center->GetModule<T>();
    if (!s_instance) s_instance = center->AddModule<T>();
    return s_instance;
  }
  // The module when it exists; never creates one.
  static T* instanceNotAuto() { return s_instance; }
  static bool IsCreatedInstance() { return s_instance != nullptr; }
  // Tests only: the module is destroyed, so that the next Instance makes, registers and
  // initialises a new one.
  static void DiscardInstanceForTests() {
    if (!s_instance) return;
    DataCenter::Instance()->DiscardModuleForTests<T>();
    s_instance = nullptr;
  }

 protected:
  DataModule() { ZvLib::Manager::Instance()->MgrFunc()->AddManager(this); }
  ~DataModule() override {
    ZvLib::Manager::Instance()->MgrFunc()->RemoveManager(this);
    if (s_instance == static_cast<void*>(this)) s_instance = nullptr;
  }

 private:
  static inline T* s_instance = nullptr;
};

// A module holding a list of items (items are shared; a null item is never added).
template <typename T1, typename T2>
class DataListModule : public DataModule<T1> {
 public:
  virtual void AddData(std::shared_ptr<T2> item) {
    if (item) dataList_.push_back(std::move(item));
  }
  template <typename K>
  std::shared_ptr<T2> GetDataItem(const K&) {
    return nullptr;
  }
  std::vector<std::shared_ptr<T2>> GetDataList() const { return dataList_; }
  void Clear() override {
    DataModule<T1>::Clear();
    dataList_.clear();
  }
  void OnLogout() override {
    Clear();
    DataModule<T1>::OnLogout();
  }

 protected:
  std::vector<std::shared_ptr<T2>> dataList_;
};

// A module holding items by key (a later item under a key replaces the earlier).
template <typename T1, typename T2, typename K = std::string>
class DataDictModule : public DataModule<T1> {
 public:
  virtual void AddData(const K& key, std::shared_ptr<T2> item) {
    if (!item) return;
    auto [it, inserted] = dataDict_.try_emplace(key, item);
    if (inserted) order_.push_back(key);
    else it->second = std::move(item);
  }
  virtual std::shared_ptr<T2> GetDataItem(const K& key) {
    auto it = dataDict_.find(key);
    return it == dataDict_.end() ? nullptr : it->second;
  }
  // The items in the order their keys first arrived.
  std::vector<std::shared_ptr<T2>> GetDataList() const {
    std::vector<std::shared_ptr<T2>> out;
    out.reserve(order_.size());
    for (const K& k : order_) out.push_back(dataDict_.at(k));
    return out;
  }
  void Clear() override {
    DataModule<T1>::Clear();
    dataDict_.clear();
    order_.clear();
  }
  void OnLogout() override {
    Clear();
    DataModule<T1>::OnLogout();
  }

 protected:
  std::unordered_map<K, std::shared_ptr<T2>> dataDict_;
  std::vector<K> order_;
};

}  // namespace ZvData
