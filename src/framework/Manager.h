// The root of the manager machinery: the broadcast hub and the registry.
#pragma once

#include <memory>

#include "framework/ManagerFunc.h"
#include "framework/ManagerList.h"
#include "framework/Singleton.h"

namespace ZvLib {

class Manager : public Singleton<Manager> {
 public:
  ManagerFunc* MgrFunc() { return mgrFunc_.get(); }
  ManagerList* MgrList() { return mgrList_.get(); }

 private:
  friend class Singleton<Manager>;
  Manager();
  // Hub first, then registry.
  std::unique_ptr<ManagerFunc> mgrFunc_;
  std::unique_ptr<ManagerList> mgrList_;
};

}  // namespace ZvLib
