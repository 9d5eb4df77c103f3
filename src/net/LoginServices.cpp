/*
 * Forgets the saved login by deleting its settings keys one by one.
 */
#include "net/LoginServices.h"

#include "framework/Utility/SettingTool.h"

namespace ZvLib {

void LoginServices::clearSavedLogin() {
  for (const char* key : {"sdkType", "loginType", "Account", "Passwd", "loginChannel"})
    SettingTool::deleteKey(key);
}

}  // namespace ZvLib
