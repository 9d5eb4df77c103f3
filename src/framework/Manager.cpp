/*
 * Creates the hub and registry that ManagerBase reaches through the singleton.
 */
#include "framework/Manager.h"

namespace ZvLib {

Manager::Manager() : mgrFunc_(std::make_unique<ManagerFunc>()), mgrList_(std::make_unique<ManagerList>()) {}

}  // namespace ZvLib
