// A name-keyed dictionary of owned modules (plain managers, data modules, tables), kept in
// insertion order. Lookups of an entry of another type give null.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ZvLib {

template <typename T>
class ObjMgrDict {
 public:
  virtual ~ObjMgrDict() = default;

  virtual void Clear() {
    order_.clear();
    modules_.clear();
  }

  // The live entry under the key, else a new T1 stored under it.
  template <typename T1>
  T1* AddModule(std::string_view name = {}) {
    std::string key = GetName<T1>(name);
    if (T1* existing = GetModule<T1>(key)) return existing;
    auto owned = std::make_unique<T1>();
    T1* raw = owned.get();
    Store(key, std::move(owned));
    return raw;
  }

  // Stores a module made elsewhere under its key (replacing any earlier entry).
  template <typename T1>
  T1* Put(std::string_view name, std::unique_ptr<T1> module) {
    std::string key = GetName<T1>(name);
    T1* raw = module.get();
    Store(key, std::move(module));
    return raw;
  }

  template <typename T1>
  T1* GetModule(std::string_view name = {}) const {
    auto it = modules_.find(GetName<T1>(name));
    if (it == modules_.end()) return nullptr;
    return dynamic_cast<T1*>(it->second.get());
  }

  template <typename T1>
  std::unique_ptr<T> RemoveModule(std::string_view name = {}) {
    std::string key = GetName<T1>(name);
    auto it = modules_.find(key);
    if (it == modules_.end()) return nullptr;
    std::unique_ptr<T> out = std::move(it->second);
    modules_.erase(it);
    std::erase(order_, key);
    return out;
  }

  // Empties the dictionary and hands the modules over (the caller decides their lifetime).
  std::vector<std::unique_ptr<T>> TakeAll() {
    std::vector<std::unique_ptr<T>> out;
    for (const auto& key : order_) out.push_back(std::move(modules_.at(key)));
    order_.clear();
    modules_.clear();
    return out;
  }

  std::vector<T*> GetModules() const {
    std::vector<T*> out;
    out.reserve(order_.size());
    for (const auto& key : order_) out.push_back(modules_.at(key).get());
    return out;
  }

  // The key: the given name when not empty, else the class's short name (T1::kName).
  template <typename T1>
  static std::string GetName(std::string_view name = {}) {
    if (!name.empty()) return std::string(name);
    return std::string(T1::kName);
  }

 private:
  void Store(const std::string& key, std::unique_ptr<T> module) {
    auto [it, inserted] = modules_.try_emplace(key);
    it->second = std::move(module);
    if (inserted) order_.push_back(key);
  }

  std::vector<std::string> order_;
  std::unordered_map<std::string, std::unique_ptr<T>> modules_;
};

}  // namespace ZvLib
