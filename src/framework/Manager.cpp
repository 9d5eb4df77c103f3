#include "framework/Manager.h"

namespace ZvLib {

Manager::Manager() : mgrFunc_(std::make_unique<ManagerFunc>()), mgrList_(std::make_unique<ManagerList>()) {}

Manager* Manager::Instance() {
  // Lives for the program; never destroyed so that late callers at exit stay safe.
  static Manager* instance = new Manager();
  return instance;
}

}  // namespace ZvLib
